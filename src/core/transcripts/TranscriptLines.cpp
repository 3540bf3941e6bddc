/*
 * Reads single JSON lines of the transcripts of Claude, Codex and Antigravity, and gives the
 * messages, shell commands, plan calls and visuals in them. Each message function checks the
 * line's shape, gathers its text and passes it to fromPerson or fromAgent. What a person sent goes
 * through `typed`, which strips the tools' additions; a prompt that woke the agent becomes a
 * message without text but with `wakes` set. No state is kept between lines, so they can be read
 * in any order.
 */
#include "core/transcripts/TranscriptLines.h"

#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Regex.h"
#include "core/transcripts/TranscriptsLog.h"

namespace lumvane::TranscriptLines {
namespace {

struct Element {
    QString content;
    qsizetype end = 0; // just past its closing tag
};

// The first element of that name that begins at or after `from`.
std::optional<Element> element(const QString& text, const QString& name, qsizetype from = 0)
{
    const QString opening = u'<' + name + u'>';
    const QString closing = "</" + name + u'>';
    const qsizetype start = text.indexOf(opening, from);
    const qsizetype end = start < 0 ? -1 : text.indexOf(closing, start);
    if (end < 0)
        return std::nullopt;
    // In "<a>hi</a>" the closing tag is found at 5, so the content is "hi" and `end` is 9.
    return Element{text.first(end).sliced(start + opening.size()), end + closing.size()};
}

// Its arguments are those that follow the name.
std::optional<QString> slashCommand(const QString& text)
{
    // The text must begin with such a tag, so that a prompt which merely mentions one isn't taken
    // for a command. A name of "/review" with arguments "src" gives "/review src".
    const auto name = text.startsWith("<command-") ? element(text, "command-name") : std::nullopt;
    if (!name)
        return std::nullopt;
    const auto arguments = element(text, "command-args", name->end);
    return QString(name->content.trimmed() + u' ' + (arguments ? arguments->content.trimmed() : QString())).trimmed();
}

// Closing tags are looked for by hand: one expression would search anew for each of many unclosed elements.
QString withoutAdditions(const QString& text)
{
    // The first group names the elements that go with all their content. The pasted_content tags
    // are matched outside that group, since only the tags themselves go and the pasted text stays.
    static const Regex opening("<(system-reminder|task-notification|scheduled-task|artifact-view-context"
                               "|environment_context|heartbeat|local-command-[a-z]+|bash-stdout|bash-stderr"
                               "|side-sessions-event|ci-monitor-event|external_codex_[a-z_]+|skill)"
                               R"((?:\s[^>]{0,4096}+)?>|</?pasted_content[^>]{0,4096}+>)");
    QString kept;
    QSet<QString> unclosed;
    qsizetype position = 0;
    for (const auto& tag : opening.globalMatch(text)) {
        // Without a captured name `closing` is empty and is found right where the tag ends, so
        // just the tag is cut.
        const QString closing = tag.hasCaptured(1) ? "</" + tag.captured(1) + u'>' : QString();
        // A tag before `position` lies inside an element already dropped. A closing tag once not
        // found can't turn up further on either, so one failed search per name is enough.
        if (tag.capturedStart() < position || unclosed.contains(closing))
            continue;
        const qsizetype end = text.indexOf(closing, tag.capturedEnd());
        // An element that is never closed stays in the text, as `position` doesn't move.
        if (end < 0) {
            unclosed.insert(closing);
            continue;
        }
        // In "a<skill>x</skill>b" this keeps "a" and moves `position` to 17, so that "b" follows
        // at the end.
        kept += text.sliced(position, tag.capturedStart() - position);
        position = end + closing.size();
    }
    return kept + text.sliced(position);
}

std::optional<Message> fromPerson(const QString& text)
{
    if (const auto cleaned = typed(text))
        return Message{true, *cleaned};
    // `typed` gives nothing for a wake prompt, as for an empty one, so the mark is looked for
    // again here. The additions are stripped first, so a mark quoted inside one of them doesn't
    // count.
    if (withoutAdditions(text).contains(wakeMark))
        return Message{.fromPerson = true, .wakes = true};
    return std::nullopt;
}

std::optional<Message> fromAgent(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(Message{false, text});
}

std::optional<Message> fromCodex(const QString& text)
{
    return text.startsWith("<heartbeat>") || text.startsWith("[external_agent_tool") ? std::nullopt : fromAgent(text);
}

bool isHuman(const QJsonValue& origin)
{
    // A line with no origin counts as the person's; only an origin object of another kind rules it
    // out.
    return !origin.isObject() || origin["kind"] == "human";
}

QString userRequest(const QString& content)
{
    constexpr QStringView opening = u"<USER_REQUEST>";
    const qsizetype start = content.indexOf(opening);
    // The last closing tag is taken, so a request that itself quotes the tag stays whole. Content
    // without the pair is used as it is.
    const qsizetype end = content.lastIndexOf("</USER_REQUEST>");
    return start >= 0 && end > start ? content.first(end).sliced(start + opening.size()) : content;
}

const Regex& embed()
{
    // The group captures the path, still percent-encoded. A closing tag that follows belongs to
    // the match, so removing the match leaves no stray tag behind.
    static const Regex pattern(R"re(<agent-embed\s[^>]*?src="file://([^"]+)"[^>]*>(?:\s*</agent-embed>)?)re");
    return pattern;
}

QString percentDecoded(const QString& path)
{
    // "a%20b.png" becomes "a b.png", but "100%.png" has a percent sign that encodes nothing and
    // stays as it is, as does a path whose bytes don't decode to UTF-8.
    static const Regex strayPercent("%(?![0-9A-Fa-f]{2})");
    const QByteArray bytes = QByteArray::fromPercentEncoding(path.toUtf8());
    return strayPercent.foundIn(path) || !bytes.isValidUtf8() ? path : QString::fromUtf8(bytes);
}

AgentVisual oneFile(const QString& path)
{
    return {AgentVisual::Files{{path}, std::nullopt}};
}

// A JavaScript object literal of plain data, from its opening brace, as JSON: keys may go unquoted, strings may take
// single quotes, and a list or object may end in a comma. Nothing for anything else, such as a template or a variable.
std::optional<QString> literalAsJson(QStringView code)
{
    // The result only has the outward form of JSON. A bare variable is copied through as it
    // stands, and it is the parser in calledFromCode that turns it down.
    QString json;
    int depth = 0;
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar unit = code[at];
        if (unit == u'"' || unit == u'\'') {
            QString text;
            for (++at; at < code.size() && code[at] != unit; ++at) {
                if (code[at] == u'\\' && at + 1 < code.size()) {
                    const QChar escaped = code[++at];
                    // JSON has no escape for a single quote, so that one loses its backslash;
                    // other escapes are copied with theirs. A bare double quote inside a
                    // single-quoted string gains a backslash below.
                    text += escaped == u'\'' ? QString(escaped) : QString(u'\\') + escaped;
                } else {
                    text += code[at] == u'"' ? QString("\\\"") : QString(code[at]);
                }
            }
            // The code ended inside the string.
            if (at == code.size())
                return std::nullopt;
            json += u'"' + text + u'"';
        } else if (unit.isLetter() || unit == u'_' || unit == u'$') {
            qsizetype end = at;
            while (end < code.size() && (code[end].isLetterOrNumber() || code[end] == u'_' || code[end] == u'$'))
                ++end;
            const QStringView word = code.sliced(at, end - at);
            qsizetype next = end;
            while (next < code.size() && code[next].isSpace())
                ++next;
            // A word before a colon is a key and gets quotes, so {done: true} becomes {"done":
            // true}. Other words, such as true and null, go in unquoted.
            const bool isKey = next < code.size() && code[next] == u':';
            json += isKey ? u'"' + word.toString() + u'"' : word.toString();
            // The loop's own step then lands on the first character after the word.
            at = end - 1;
        } else if (unit == u'}' || unit == u']') {
            // "[1, 2, ]" loses its last comma here, which JSON wouldn't allow. A comma inside a
            // string isn't touched, since a string ends in its quote.
            if (const QString kept = json.trimmed(); kept.endsWith(u','))
                json = kept.chopped(1);
            json += unit;
            // Back at depth 0, the literal's own brace has closed, and the code after it is left
            // unread: in "{a: [1]})" the depth goes 1, 2, 1, 0.
            if (--depth == 0)
                return json;
        } else if (unit == u'`' || unit == u'/') {
            // Outside a string these begin a template, a comment or an expression, none of which
            // is plain data.
            return std::nullopt;
        } else {
            depth += unit == u'{' || unit == u'[' ? 1 : 0;
            json += unit;
        }
    }
    return std::nullopt;
}

// The arguments of each call of `tool` in code given to Codex's `exec` tool: `text(await tools.update_plan({...}))`.
QList<QJsonObject> calledFromCode(const QString& code, QStringView tool)
{
    static const Regex call(R"(\btools\s*\.\s*([A-Za-z_$][\w$]*)\s*\(\s*\{)");
    QList<QJsonObject> calls;
    for (const auto& found : call.globalMatch(code)) {
        if (found.captured(1) != tool)
            continue;
        // The match ends just past the opening brace, so one step back makes the literal start
        // with it. A call that can't be read is skipped without losing the others.
        const auto json = literalAsJson(QStringView(code).sliced(found.capturedEnd() - 1));
        if (const auto arguments = json ? Json::parseObject(json->toUtf8()) : std::nullopt)
            calls << *arguments;
        else
            qCDebug(transcriptsLog) << "Codex's plan: skipped an update whose arguments are not plain data";
    }
    return calls;
}

} // namespace

QString words(const QJsonValue& value)
{
    const auto blocks = JsonLists::objects(value);
    // A value that is neither a list of blocks nor a string gives an empty text.
    if (!blocks)
        return value.toString().trimmed();
    QStringList texts;
    for (const QJsonObject& block : *blocks) {
        // The type is compared in lower case, so "Text" counts as well as "text".
        if (block["type"].toString().toLower() == "text" && block["text"].isString())
            texts.append(block["text"].toString());
    }
    return texts.join(u'\n').trimmed();
}

std::optional<QString> typed(const QString& text)
{
    // Commands and shell input come before the stripping, which doesn't know their tags and would
    // leave them in the text. "<bash-input>ls</bash-input>" gives "! ls".
    if (const auto command = slashCommand(text))
        return command;
    if (const auto input = text.startsWith("<bash-input>") ? element(text, "bash-input") : std::nullopt)
        return "! " + input->content;
    const QString rest = withoutAdditions(text).trimmed();
    if (rest.isEmpty() || rest.startsWith("[Request interrupted by user") || rest.contains(wakeMark))
        return std::nullopt;
    return rest;
}

std::optional<Message> claudeMessage(const QJsonObject& line)
{
    // These lines can carry the same types as the conversation's own, so they must be ruled out
    // before the type is looked at.
    if (line["isSidechain"].toBool() || line["isMeta"].toBool() || line["isCompactSummary"].toBool())
        return std::nullopt;
    const QJsonValue type = line["type"];
    if (type == "assistant")
        return fromAgent(words(line["message"]["content"]));
    if (type == "user" && isHuman(line["origin"]))
        return fromPerson(words(line["message"]["content"]));

    // A prompt that was queued comes as an attachment and not as a user line, so it has its own
    // meta flag and origin to check.
    const QJsonValue attachment = line["attachment"];
    const bool queued = type == "attachment" && attachment["type"] == "queued_command"
        && attachment["commandMode"] == "prompt" && !attachment["isMeta"].toBool() && isHuman(attachment["origin"]);
    return queued ? fromPerson(words(attachment["prompt"])) : std::nullopt;
}

std::optional<Message> codexMessage(const QJsonObject& line)
{
    if (line["type"] != "event_msg")
        return std::nullopt;
    const QJsonValue payload = line["payload"];
    // An item_completed event holds type and content in its item, with names such as
    // "UserMessage"; the flat form has them in the payload itself, with names such as
    // "user_message".
    const bool isItem = payload["type"] == "item_completed";
    const QJsonValue kind = isItem ? payload["item"]["type"] : payload["type"];
    const QJsonValue content = isItem ? payload["item"]["content"] : payload["message"];
    if (kind == (isItem ? "UserMessage" : "user_message"))
        return fromPerson(words(content));
    if (kind == (isItem ? "AgentMessage" : "agent_message"))
        return fromCodex(words(content));
    return std::nullopt;
}

std::optional<Message> antigravityMessage(const QJsonObject& line)
{
    if (line["type"] == "USER_INPUT")
        return fromPerson(userRequest(line["content"].toString()));
    // The embed tags are cut from the words because antigravityVisuals gives them as visuals.
    if (line["type"] == "PLANNER_RESPONSE")
        return fromAgent(line["content"].toString().remove(embed()).trimmed());
    return std::nullopt;
}

bool sendsMessage(const QString& command)
{
    // The optional quote lets a quoted path match, and the blank after `send` keeps out longer
    // words that begin with it.
    static const Regex send(R"(lumvane-message['"]?\s+send\s)");
    return send.foundIn(command);
}

std::optional<QString> codexCommand(const QJsonObject& line)
{
    const QJsonValue item = line["payload"]["item"];
    if (line["type"] != "event_msg" || line["payload"]["type"] != "item_completed"
        || item["type"] != "CommandExecution")
        return std::nullopt;
    const QJsonValue command = item["command"];
    if (command.isString())
        return command.toString();
    // Joining the words with blanks drops their quoting, so the result is fit for searching but
    // not for running again.
    const auto words = JsonLists::strings(command);
    return words ? std::optional(words->join(u' ')) : std::nullopt;
}

QList<QJsonObject> codexPlanCall(const QJsonObject& line)
{
    const QJsonValue payload = line["payload"];
    if (line["type"] != "response_item")
        return {};
    // Code can hold several calls, while a function_call line gives one at most.
    if (payload["type"] == "custom_tool_call" && payload["name"] == "exec")
        return calledFromCode(payload["input"].toString(), u"update_plan");
    if (payload["type"] != "function_call" || payload["name"] != "update_plan")
        return {};
    if (auto arguments = Json::parseObject(payload["arguments"].toString().toUtf8()))
        return {*arguments};
    qCDebug(transcriptsLog) << "Codex's plan: skipped an update whose arguments don't parse";
    return {};
}

QList<AgentVisual> codexVisuals(const QJsonObject& line)
{
    // Fields missing along this path read as undefined and match nothing, so lines of other shapes
    // need no check of their own.
    const QJsonValue item = line["payload"]["item"];
    if (item["kind"] != "image_gen.generation" || !item["savedPath"].isString())
        return {};
    return {oneFile(item["savedPath"].toString())};
}

QList<AgentVisual> antigravityVisuals(const QJsonObject& line)
{
    if (line["type"] != "PLANNER_RESPONSE")
        return {};
    QList<AgentVisual> visuals;
    // Each embed gives a visual of its own, in the order of the text.
    for (const QString content = line["content"].toString(); const auto& tag : embed().globalMatch(content))
        visuals.append(oneFile(percentDecoded(tag.captured(1))));
    return visuals;
}

} // namespace lumvane::TranscriptLines
