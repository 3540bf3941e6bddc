/*
 * Turns the transcript lines of several coding agents into one page of entries, plan, offered
 * reply, sends and wakes. A search for bytes drops lines that can't matter; the others are parsed
 * as JSON and read according to the transcript's format. State carries over between lines: tool
 * calls wait for their results, sends wait for their end, and Grok chunks extend the entry before
 * them. Lines therefore have to come in file order.
 */
#include "core/transcripts/TranscriptParser.h"

#include "base/Dates.h"
#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Lists.h"
#include "core/transcripts/TranscriptLines.h"
#include "core/transcripts/TranscriptsLog.h"

#include <cstring>

namespace lumvane {
namespace {

// Counted in UTF-8 bytes as well as UTF-16 units; a result of exactly this size is still kept.
constexpr qsizetype longestKeptResult = 65'535;
constexpr qsizetype codexEventReach = 200;
constexpr qsizetype codexPlanReach = 400;

// The mark has to lie wholly within the first `reach` bytes: with a reach of 200, one of 11 bytes
// must begin at byte 189 or before, counted from 0.
bool hasMark(QByteArrayView line, std::string_view mark, qsizetype reach = std::numeric_limits<qsizetype>::max())
{
    return ::memmem(line.data(), size_t(std::min(line.size(), reach)), mark.data(), mark.size()) != nullptr;
}

// A line that has a "timestamp" keeps to it, even when it is no date.
QDateTime timeOf(const QJsonObject& line)
{
    const QJsonValue time = line.contains("timestamp") ? line["timestamp"] : line["created_at"];
    return Dates::parseISO(time.toString()).value_or(QDateTime());
}

std::optional<QString> suggestedReply(const QJsonObject& input)
{
    // The first action without an "action" key is the reply. If its label can't be used, later
    // actions aren't tried.
    const auto reply = Lists::first(JsonLists::objects(input["actions"]).value_or(QList<QJsonObject>()),
                                    [](const QJsonObject& action) { return !action.contains("action"); });
    return reply ? Json::string(reply->value("label")) : std::nullopt;
}

// Text of nothing but white space comes out empty, as the search then stops at the end.
QString withoutLeadingSpace(const QString& text)
{
    return text.sliced(std::ranges::find_if(text, [](QChar unit) { return !unit.isSpace(); }) - text.begin());
}

} // namespace

TranscriptParser::TranscriptParser(const QString& tool)
    : m_format(CodingAgent::of(tool).transcript)
{
}

void TranscriptParser::take(QByteArrayView bytes, quint64 offset)
{
    if (!mayMatter(bytes))
        return;
    const auto line = Json::parseObject(bytes.toByteArray());
    if (!line) {
        qCDebug(transcriptsLog) << "Transcript: skipped a line that doesn't parse, at byte" << offset;
        return;
    }

    if (m_format == Format::grok)
        return grokLine(*line, offset);
    if (m_format == Format::codex) {
        // Codex plans are applied here, whereas Claude's are applied in toolUsed while its visuals
        // are gathered.
        for (const QJsonObject& arguments : TranscriptLines::codexPlanCall(*line))
            applyToPlan("update_plan", arguments);
    }

    // The words first: what the person says ends an offered reply, and a tool call on the same line may offer one.
    if (const auto message = messageOf(*line); message && message->wakes)
        m_page.wakes.append(offset);
    else if (message)
        append({offset, timeOf(*line), message->fromPerson, message->text, std::nullopt});
    // Has to run before the loop below, which moves `offset` on while sends are numbered from the
    // line's own.
    noteSends(*line, offset);
    // Words on a line at byte 900 are filed under 900 and its visuals under 901, 902 and so on, so
    // entries of one line stay apart and in order.
    for (const AgentVisual& visual : visualsOf(*line))
        append({++offset, timeOf(*line), false, {}, visual});
}

std::optional<TranscriptLines::Message> TranscriptParser::messageOf(const QJsonObject& line) const
{
    if (m_format == Format::codex)
        return TranscriptLines::codexMessage(line);
    if (m_format == Format::antigravity)
        return TranscriptLines::antigravityMessage(line);
    // Claude and OpenCode lines end up here; take has already handed Grok's to grokLine.
    return TranscriptLines::claudeMessage(line);
}

// Unlike messageOf this isn't const: the Claude reader updates calls, last result, plan and
// suggestion, so it must run once a line.
QList<AgentVisual> TranscriptParser::visualsOf(const QJsonObject& line)
{
    if (m_format == Format::codex)
        return TranscriptLines::codexVisuals(line);
    if (m_format == Format::antigravity)
        return TranscriptLines::antigravityVisuals(line);
    return claudeVisuals(line);
}

// A search for bytes spares most lines the JSON parser.
bool TranscriptParser::mayMatter(QByteArrayView line) const
{
    switch (m_format) {
    case Format::claude:
    case Format::opencode:
        // A hit only lets the line through to the parser. The marks match JSON written without a
        // space after the colon.
        return hasMark(line, R"("type":"user")") || hasMark(line, R"("type":"assistant")")
            || hasMark(line, R"("queued_command")");
    case Format::codex:
        // The plan tool is called directly, or from the code given to the `exec` tool, which may be long.
        return hasMark(line, R"("event_msg")", codexEventReach) || hasMark(line, R"("update_plan")", codexPlanReach)
            || (hasMark(line, R"("custom_tool_call")", codexEventReach) && hasMark(line, "tools.update_plan"));
    case Format::antigravity:
        return hasMark(line, "USER_INPUT") || hasMark(line, "PLANNER_RESPONSE");
    case Format::grok:
        break;
    }
    // Grok lines are all parsed, since even kinds that show nothing may close the open message.
    return true;
}

// Where the agent ran the message script, so that its words after that aren't taken for the message it sent.
void TranscriptParser::noteSends(const QJsonObject& line, quint64 offset)
{
    const QDateTime at = timeOf(line);
    if (m_format == Format::codex) {
        if (const auto command = TranscriptLines::codexCommand(line);
            command && TranscriptLines::sendsMessage(*command))
            m_page.sends.append({offset, {}, at}); // written once the command has ended
        return;
    }
    const auto items = JsonLists::objects(line["message"]["content"]);
    // Sidechain lines are left out, as in claudeVisuals, so they neither start a send nor end one.
    if (m_format == Format::antigravity || !items || line["isSidechain"].toBool())
        return;
    for (const QJsonObject& item : *items) {
        // A call carries its own id and a result the id of the call it answers; m_sends joins the
        // two.
        const QString id = item[item["type"] == "tool_use" ? "id" : "tool_use_id"].toString();
        if (item["type"] == "tool_use" && !id.isEmpty()
            && TranscriptLines::sendsMessage(item["input"]["command"].toString())) {
            // After the words of its own line.
            m_page.sends.append({offset + 1, at, {}});
            m_sends.insert(id, offset + 1);
        }
        if (item["type"] != "tool_result" || !m_sends.contains(id))
            continue;
        // Taking the id out of m_sends keeps a repeated result from moving the end. The send is
        // looked up because page() lets a caller change the list.
        const auto send = std::ranges::find(m_page.sends, m_sends.take(id), &ConversationPage::Send::id);
        if (send != m_page.sends.end())
            send->ended = at;
    }
}

void TranscriptParser::append(TranscriptEntry entry)
{
    if (entry.fromPerson)
        m_page.suggestion.reset();
    m_page.entries.append(std::move(entry));
}

void TranscriptParser::applyToPlan(const QString& tool, const QJsonObject& input)
{
    // Input that yields no plan leaves the present one standing instead of clearing it.
    if (auto plan = SessionPlan::applying(tool, input, m_page.plan))
        m_page.plan = std::move(plan);
}

// A call is only remembered; its visual comes with the line that holds its result. Items are taken
// in order, as a result may become the `before` of a later call.
QList<AgentVisual> TranscriptParser::claudeVisuals(const QJsonObject& line)
{
    const auto items = JsonLists::objects(line["message"]["content"]);
    if (!items || line["isSidechain"].toBool())
        return {};
    QList<AgentVisual> visuals;
    for (const QJsonObject& item : *items) {
        if (item["type"] == "tool_use")
            toolUsed(item);
        if (item["type"] != "tool_result")
            continue;
        if (const auto visual = toolAnswered(item, Json::string(line["cwd"])))
            visuals.append(*visual);
    }
    return visuals;
}

void TranscriptParser::toolUsed(const QJsonObject& item)
{
    const auto id = Json::string(item["id"]);
    if (!id || !item["input"].isObject())
        return;
    const QString tool = item["name"].toString();
    const QJsonObject input = item["input"].toObject();
    // The last result is stored with the call now, because other results may arrive before its
    // own.
    if (AgentVisual::shows(tool))
        m_calls.insert(*id, {tool, input, m_lastResult});
    applyToPlan(tool, input);
    // A wrap-up that offers no usable reply also clears the earlier suggestion.
    if (tool.endsWith("wrap_up"))
        m_page.suggestion = suggestedReply(input);
}

std::optional<AgentVisual> TranscriptParser::toolAnswered(const QJsonObject& item, const std::optional<QString>& cwd)
{
    const QString result = TranscriptLines::words(item["content"]);
    // The cheap count comes first and spares long texts the conversion. 30,000 characters of three
    // bytes each pass it, but make 90,000 bytes and aren't kept.
    const bool fits = result.size() <= longestKeptResult && result.toUtf8().size() <= longestKeptResult;
    // Failed results count here too, and one that is too long leaves nothing rather than an older
    // result.
    m_lastResult = fits ? std::optional(result) : std::nullopt;

    // An unknown id gives a Call with an empty tool name. The call is removed even when its result
    // is an error.
    const Call call = m_calls.take(item["tool_use_id"].toString());
    if (call.tool.isEmpty() || item["is_error"].toBool())
        return std::nullopt;
    return AgentVisual::of(call.tool, call.input, call.before, result, cwd);
}

void TranscriptParser::grokLine(const QJsonObject& line, quint64 offset)
{
    const QJsonValue update = line["params"]["update"];
    const auto kind = Json::string(update["sessionUpdate"]);
    // A hook may run between two chunks of a message, so its line returns before the message is
    // closed.
    if (!kind || kind == "hook_execution")
        return;
    if (kind == "user_message_chunk")
        return grokChunk(Side::person, line, offset);
    if (kind == "agent_message_chunk")
        return grokChunk(Side::agent, line, offset);
    m_grokOpen.reset();
    if (kind == "plan")
        applyToPlan("TodoWrite", {{"todos", update["entries"]}});
}

void TranscriptParser::grokChunk(Side side, const QJsonObject& line, quint64 offset)
{
    const QString chunk = line["params"]["update"]["content"]["text"].toString();
    if (chunk.isEmpty())
        return;
    // "Hel" and "lo" become one entry, "Hello", with the offset and time of the first chunk. The
    // page may have been emptied through page(), hence the second test.
    if (m_grokOpen == side && !m_page.entries.isEmpty()) {
        m_page.entries.last().text += chunk;
        return;
    }
    m_grokOpen.reset();
    const bool fromPerson = side == Side::person;
    // Only a message's first chunk is trimmed or read as typed words; later ones are added as they
    // are, which keeps the spaces between words.
    const QString text = fromPerson ? TranscriptLines::typed(chunk).value_or("") : withoutLeadingSpace(chunk);
    if (text.isEmpty())
        return;
    // Set only once there is text: a first chunk of blanks opens nothing, and the next is trimmed
    // in its turn.
    m_grokOpen = side;
    const auto seconds = Json::number(line["timestamp"]);
    append({offset, seconds ? Dates::fromSeconds(*seconds) : QDateTime(), fromPerson, text, std::nullopt});
}

} // namespace lumvane
