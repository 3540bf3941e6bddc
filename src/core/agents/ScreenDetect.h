#pragma once

#include "base/RecordHash.h"
#include "core/agents/AgentPhase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Reads from the plain text of a terminal what its agent is doing, without the agent's help. Safe on any thread.
namespace lumvane::ScreenDetect {

struct Detected {
    enum class State { blocked, working, idle };
    using enum State;

    State state = idle;
    std::optional<AgentPhase::Need> kind = {}; // why it is blocked: trust, permission or question

    bool operator==(const Detected&) const = default;
};

LUMVANE_ENUM(Detected::State, blocked, working, idle)

// A question that one digit answers.
struct Question {
    struct Option {
        int number = 0; // as shown: the numbers of a question may have gaps
        QString label;

        bool operator==(const Option&) const = default;
        friend size_t qHash(const Option& option, size_t seed = 0)
        {
            return RecordHash::of(std::tie(option.number, option.label), seed);
        }
    };

    QString title;
    QString detail;
    QList<Option> options;

    bool operator==(const Question&) const = default;
    friend size_t qHash(const Question& question, size_t seed = 0)
    {
        return RecordHash::of(std::tie(question.title, question.detail, question.options), seed);
    }
};

// The programs whose screens tell working from idle.
const QSet<QString>& knownAgents();

// The last `lines` lines that aren't blank, right-trimmed and in lower case.
QString bottom(const QString& text, int lines);

// Nothing when the program is no known agent and shows no prompt.
std::optional<Detected> detect(const QString& program, const QString& screen, const QString& title);

// The numbered question at the bottom of the screen.
std::optional<Question> question(const QString& screen);

// Whether the agent already draws its input box but would still drop what is submitted there.
bool isStartingUp(const QString& program, const QString& screen);

// What an agent's input box shows, on a screen read without its faint text (the placeholder that tools draw there).
// In use is also each case where the box doesn't show plainly empty: a draft, the tool's shell mode, a menu open under
// it, another view in its place. Unknown for a program whose box we don't know.
enum class InputLine { empty, inUse, unknown };
InputLine inputLine(const QString& program, const QString& screen);

// The key presses that stop the tool's turn.
std::optional<QStringList> stopKeys(const QString& tool);

} // namespace lumvane::ScreenDetect
