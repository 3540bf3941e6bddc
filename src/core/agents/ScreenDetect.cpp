#include "core/agents/ScreenDetect.h"

#include "base/Regex.h"

#include <QMap>

#include <algorithm>
#include <functional>

namespace lumvane::ScreenDetect {
namespace {

constexpr int promptLines = 14;
constexpr int maxLinesBelowOptions = 8;

// opencode's dialog: it shows which option it would take only by colour.
const Regex& pickerHints()
{
    static const Regex hints(R"(enter \w+ +esc dismiss)");
    return hints;
}

struct Blocker {
    Regex pattern;
    AgentPhase::Need kind;
};

// The first row that matches decides.
const QList<Blocker>& blockers()
{
    static const QList<Blocker> rows{
        {Regex("is this a project you created or one you trust"), AgentPhase::trust},
        {Regex("yes, i trust this folder"), AgentPhase::trust},
        {Regex("do you trust the (contents of this directory|files in this folder)"), AgentPhase::trust},
        {Regex(R"(trust this folder\?)"), AgentPhase::trust},
        {Regex(R"(do you want to proceed\?)"), AgentPhase::permission},
        {Regex("do you want to (make this edit|create|run|allow)"), AgentPhase::permission},
        {Regex(R"(allow command\?)"), AgentPhase::permission},
        {Regex("allow execution"), AgentPhase::permission},
        {Regex("press enter to confirm or esc to cancel"), AgentPhase::permission},
        {Regex("waiting for user confirmation"), AgentPhase::permission},
        {Regex("permission required"), AgentPhase::permission},
        {Regex(R"(\[y/n\])"), AgentPhase::permission},
        {Regex("enter to submit answer"), AgentPhase::question},
        {Regex("enter to submit all"), AgentPhase::question},

        // The rows below hold a dialog's own key hints or whole lines, which an agent's reply is unlikely to contain.
        // Claude Code: any other permission, a question, the dialogs of its start-up.
        {Regex("tab to amend · esc to cancel"), AgentPhase::permission},
        {Regex("enter to (select|confirm) · (.* · )?esc to (cancel|exit)"), AgentPhase::question},
        {Regex(R"((?m)^\s*(choose the text style that looks best|select login method:|paste code here if prompted))"),
         AgentPhase::question},
        // Codex: the review of hooks, a question (queued, then open), the dialogs of its start-up.
        {Regex(R"((?m)^\s*hooks need review$)"), AgentPhase::trust},
        {Regex(R"(shift\+← to answer|enter submit +\^\] skip)"), AgentPhase::question},
        {Regex(R"(enter (confirm|continue) · esc \w|(?m)^\s*choose how you want to use codex)"), AgentPhase::question},
        {Regex(R"((?m)^\s*press enter to continue[.…]*\z)"), AgentPhase::question},
        // opencode: a question.
        {pickerHints(), AgentPhase::question},
        // Any agent: a choice made with the arrow keys, the chosen line marked, and the keys to confirm it at the
        // bottom, where a reply that tells how to confirm something doesn't stand.
        {Regex(R"((?m)^\s*❯ +\S.*(\n.*)*\n\s*(.* · )?enter to confirm( · .*)?\z)"), AgentPhase::question},
    };
    return rows;
}

bool showsWork(const QString& bottomLines, const QString& title)
{
    static const Regex titleSpinner(R"((?:^|\s)[⠁⠂⠄⠈⠐⠠⡀⢀⠋⠙⠹⠸⠼⠴⠦⠧⠇⠏◐◑](?:\s|$))");
    static const QList<Regex> working{
        Regex(R"(esc (again )?(to )?(interrupt|cancel)\b)"),  Regex(R"(\bresponding…|responding\.\.\.)"),
        Regex(R"(\(\s*(?:\d+[hm]\s*)*\d+s\s*[•·])"),          Regex(R"(\binterrupt\))"),
        Regex(R"(\bworking\.\.\.|thinking…|thinking\.\.\.)"),
    };
    return title.contains(titleSpinner)
        || std::ranges::any_of(working, [&](const auto& pattern) { return bottomLines.contains(pattern); });
}

QString withoutFrame(QStringView line)
{
    constexpr QStringView frame = u"│┃|╭╮╰╯─━═╌┄ \t\r";
    while (!line.isEmpty() && frame.contains(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && frame.contains(line.back()))
        line.chop(1);
    return line.toString();
}

struct NumberedList {
    QList<Question::Option> options;
    bool marked = false; // one of the options is shown as selected
    qsizetype firstLine = 0;
    qsizetype lastLine = 0;
};

NumberedList lastNumberedList(const QStringList& lines)
{
    static const Regex numbered(R"(^([❯›●]?)\s*([1-9])\.\s+(\S.*)$)");
    NumberedList list;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const auto match = numbered.match(withoutFrame(lines[index]));
        if (!match.hasMatch())
            continue;
        const int number = match.captured(2).toInt();
        if (number == 1)
            list = {.options = {}, .firstLine = index};
        if (number != list.options.size() + 1)
            continue;
        list.options.append({number, match.captured(3)});
        list.marked |= match.capturedLength(1) > 0;
        list.lastLine = index;
    }
    return list;
}

bool isLivePrompt(const NumberedList& list, const QStringList& lines)
{
    const auto below = QStringList(lines.begin() + list.lastLine + 1, lines.end());
    const auto hasText = [](const QString& line) { return !withoutFrame(line).isEmpty(); };
    const auto isPicker = [](const QString& line) { return line.toLower().contains(pickerHints()); };
    return (list.marked || std::ranges::any_of(below, isPicker)) && list.options.size() >= 2
        && std::ranges::count_if(below, hasText) <= maxLinesBelowOptions;
}

bool isCheckBox(const Question::Option& option)
{
    return QStringView(u"[☐☑").contains(option.label.front());
}

bool isFreeText(const Question::Option& option)
{
    const auto label = option.label.toLower();
    return label.startsWith("type something") || label.startsWith("type your own answer")
        || label.startsWith("chat about this");
}

// The side of a box that a line is drawn in, if any.
std::optional<QChar> leftSide(const QString& line)
{
    const auto drawn = QStringView(line).trimmed();
    return !drawn.isEmpty() && QStringView(u"│┃|").contains(drawn.front()) ? std::optional(drawn.front())
                                                                           : std::nullopt;
}

// The lines of text above a line, up to a rule or the top of a box, and within the box that the line is in.
QStringList textAbove(const QStringList& lines, qsizetype end)
{
    QStringList text;
    const auto side = leftSide(lines[end]);
    for (auto index = end - 1; index >= 0 && text.size() < promptLines; --index) {
        const auto line = withoutFrame(lines[index]);
        if (line.isEmpty() && (lines[index].contains(u"──") || lines[index].contains(u"━━")))
            break;
        if (side && leftSide(lines[index]) != side)
            break;
        if (!line.isEmpty() && !line.startsWith("Tip: "))
            text.prepend(line);
    }
    return text;
}

QString takeTitle(QStringList& text)
{
    for (auto index = text.size() - 1; index >= 0; --index) {
        if (text[index].endsWith('?'))
            return text.takeAt(index);
    }
    return text.takeLast();
}

} // namespace

const QSet<QString>& knownAgents()
{
    static const QSet<QString> programs{"claude", "codex",   "gemini", "agy",   "opencode", "cursor-agent", "amp",
                                        "qwen",   "copilot", "kimi",   "droid", "crush",    "goose",        "pi",
                                        "devin",  "vibe",    "mirror", "mini",  "zcode",    "dsh",          "grok"};
    return programs;
}

QString bottom(const QString& text, int lines)
{
    const auto rows = QStringView(text).split(u'\n');
    QStringList kept;
    for (auto row = rows.rbegin(); row != rows.rend() && kept.size() < lines; ++row) {
        auto line = *row;
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty())
            kept.prepend(line.toString());
    }
    return kept.join('\n').toLower();
}

std::optional<Detected> detect(const QString& program, const QString& screen, const QString& title)
{
    const auto bottomLines = bottom(screen, promptLines);
    for (const auto& blocker : blockers()) {
        if (bottomLines.contains(blocker.pattern))
            return Detected{Detected::blocked, blocker.kind};
    }
    if (title.contains("action required", Qt::CaseInsensitive))
        return Detected{Detected::blocked, AgentPhase::permission};
    if (!knownAgents().contains(program))
        return std::nullopt;
    // A spinner during start-up is no turn, and must not end as a finished one.
    return Detected{showsWork(bottomLines, title) && !isStartingUp(program, screen) ? Detected::working
                                                                                    : Detected::idle};
}

std::optional<Question> question(const QString& screen)
{
    const auto lines = screen.split('\n');
    auto list = lastNumberedList(lines);
    if (!isLivePrompt(list, lines) || std::ranges::any_of(list.options, isCheckBox))
        return std::nullopt;
    list.options.removeIf(isFreeText);

    auto text = textAbove(lines, list.firstLine);
    if (text.isEmpty() || list.options.isEmpty())
        return std::nullopt;
    const auto title = takeTitle(text);
    return Question{title, text.join('\n'), list.options};
}

bool isStartingUp(const QString& program, const QString& screen)
{
    // Once Codex takes input, a line that names its model stands between its hints and its input box, which ends in a
    // rule only where the terminal doesn't tell its colours.
    static const Regex footer(R"(\A[─›].*\n\s*\? for shortcuts\z|\n\s*waiting for startup ·)");
    return program == "codex" && bottom(screen, 2).contains(footer);
}

namespace {

// A box is only the agent's own while nothing but its hints stands below it; an input line further up is history.
constexpr int mostHintLines = 4;

bool isBlank(QStringView line)
{
    return std::ranges::all_of(line, [](QChar c) { return c.isSpace(); });
}

bool isRule(QStringView line)
{
    const QStringView rule = line.trimmed();
    return !rule.isEmpty() && std::ranges::all_of(rule, [](QChar c) { return c == u'─' || c == u'━'; });
}

bool onlyHintsBelow(const QStringList& lines, qsizetype last)
{
    const auto below = std::ranges::count_if(lines.begin() + last + 1, lines.end(),
                                             [](const QString& line) { return !isBlank(line) && !isRule(line); });
    return below <= mostHintLines;
}

// The screen's last rule closes the box where the tool draws one, so a line with text above that rule is in the box:
// a marked line further up, as the agent may print one, is no box of its own.
bool nothingButTheBoxBelow(const QStringList& lines, qsizetype last)
{
    const auto end =
        std::find_if(lines.rbegin(), lines.rend() - last - 1, [](const QString& line) { return isRule(line); });
    return std::all_of(lines.begin() + last + 1, end.base(),
                       [](const QString& line) { return isBlank(line) || isRule(line); });
}

// Claude Code and Codex: one line that begins with the tool's marker, a rule or blank line under it. A second line of a
// draft, a menu or a prompt of a mode that isn't the marker's stands there or in its place.
bool markedLineIsEmpty(const QStringList& lines, QChar marker)
{
    for (qsizetype at = lines.size() - 1; at >= 0; --at) {
        const QStringView line = QStringView(lines[at]).trimmed();
        if (!line.startsWith(marker))
            continue;
        const bool closed = at + 1 < lines.size() && (isBlank(lines[at + 1]) || isRule(lines[at + 1]));
        return closed && isBlank(line.mid(1)) && nothingButTheBoxBelow(lines, at) && onlyHintsBelow(lines, at + 1);
    }
    return false;
}

// opencode: a box of lines that begin with a bar, the last naming the agent and model, closed by a half-block line.
// Its placeholder is grey rather than faint, and tells itself by its words.
bool opencodeBoxIsEmpty(const QStringList& lines)
{
    static const Regex placeholder(R"(^Ask anything… ".*"$)");
    qsizetype bottom = lines.size() - 1;
    while (bottom >= 0 && !QStringView(lines[bottom]).trimmed().startsWith(u'╹'))
        --bottom;
    if (bottom < 0 || !onlyHintsBelow(lines, bottom))
        return false;
    qsizetype top = bottom;
    while (top > 0 && QStringView(lines[top - 1]).trimmed().startsWith(u'┃'))
        --top;
    if (bottom - top < 2)
        return false;
    return std::all_of(lines.begin() + top, lines.begin() + bottom - 1, [](const QString& line) {
        const QString text = QStringView(line).trimmed().mid(1).trimmed().toString();
        return text.isEmpty() || placeholder.match(text).hasMatch();
    });
}

} // namespace

InputLine inputLine(const QString& program, const QString& screen)
{
    static const QMap<QString, std::function<bool(const QStringList&)>> readers{
        {"claude", [](const QStringList& lines) { return markedLineIsEmpty(lines, u'❯'); }},
        {"codex", [](const QStringList& lines) { return markedLineIsEmpty(lines, u'›'); }},
        {"opencode", opencodeBoxIsEmpty},
    };
    const auto reader = readers.find(program);
    if (reader == readers.end())
        return InputLine::unknown;
    QStringList lines = screen.split(u'\n');
    while (!lines.isEmpty() && isBlank(lines.last()))
        lines.removeLast();
    return (*reader)(lines) ? InputLine::empty : InputLine::inUse;
}

std::optional<QStringList> stopKeys(const QString& tool)
{
    static const QMap<QString, QStringList> keys{
        {"claude", {"esc"}},          {"codex", {"esc"}},   {"agy", {"esc"}},
        {"antigravity", {"esc"}},     {"gemini", {"esc"}},  {"qwen", {"esc"}},
        {"opencode", {"esc", "esc"}}, {"grok", {"ctrl+c"}},
    };
    return keys.contains(tool) ? std::optional(keys.value(tool)) : std::nullopt;
}

} // namespace lumvane::ScreenDetect
