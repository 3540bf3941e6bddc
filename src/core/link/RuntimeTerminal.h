#pragma once

#include "core/link/AgentStatus.h"

namespace lumvane {

// One terminal of the runtime, on this computer or on another that the runtime reaches.
struct RuntimeTerminal {
    using Labels = QMap<QString, QString>;
    enum class State { live, finished };
    enum class Ending { exited, killed };

    struct Foreground {
        std::optional<QString> name = {};
        std::optional<QStringList> argv = {};
        std::optional<QString> cwd = {};

        LUMVANE_RECORD(Foreground, name, argv, cwd)
        friend size_t qHash(const Foreground& record, size_t seed = 0) { return RecordHash::of(record, seed); }
    };

    QString address; // "t7" here, "machine/t7" elsewhere
    std::optional<QString> name = {};
    Word<State> state;
    std::optional<AgentStatus> status = {};
    std::optional<double> statusMs = {}; // times are milliseconds since 1970
    std::optional<QStringList> argv = {};
    std::optional<QString> cwd = {};
    std::optional<QString> title = {};
    std::optional<qint64> turn = {};
    std::optional<Labels> labels = {};
    std::optional<Foreground> foreground = {};
    std::optional<double> createdMs = {};
    std::optional<double> finishedMs = {};
    std::optional<qint64> exitCode = {};
    std::optional<Word<Ending>> reason = {};
    std::optional<QString> parent = {}; // the address of the terminal that it is listed under
    std::optional<bool> keep = {};
    std::optional<qint64> cols = {};
    std::optional<qint64> rows = {};
    // The process that it started, whose session holds all that runs in it; an older runtime names none.
    std::optional<qint64> pid = {};

    QString id() const { return address; }
    QString displayName() const;
    std::optional<QString> machine() const;
    bool live() const;
    std::optional<QDateTime> created() const;
    std::optional<QDateTime> lastActive() const; // when it was created, last reported or finished
    std::optional<QString> label(const QString& key) const;

    // The words the application started it with, as its label keeps them; none when the label is missing or damaged.
    std::optional<QStringList> startedWith() const;

    // "claude", "codex", "vim", "zsh": what it was started as, or what runs in it when that is a shell.
    QString tool() const;

    // Whether it runs, and runs more than a plain shell.
    bool isLiveAgent() const;

    // Whether a process runs within it: in the session that its own program leads, or descended from that program,
    // neither of which a process of another terminal can be. Any program can say that it runs in a terminal, so one
    // whose runtime doesn't name its program holds nobody.
    bool holds(std::optional<qint64> sessionLeader) const { return pid && sessionLeader == pid; }
    bool holdsDescendant(const QList<qint64>& ancestry) const { return pid && ancestry.contains(*pid); }

    // Whether the application runs it for its own ends; such a terminal is no agent.
    bool isBackground() const;

    // The agent's conversation, when the application started it on a known one.
    std::optional<QString> conversationID() const;

    // Addresses are used again; together with its time of creation, one stands for a single terminal:
    // "t7@1700000000000".
    QString addressKey() const;

    // Whether its name says no more than "claude", "claude-2" or its address.
    bool isNamedAfterTool() const;

    LUMVANE_RECORD(RuntimeTerminal, address, name, state, status, statusMs, argv, cwd, title, turn, labels, foreground,
                   createdMs, finishedMs, exitCode, reason, parent, keep, cols, rows, pid)
    friend size_t qHash(const RuntimeTerminal& record, size_t seed = 0) { return RecordHash::of(record, seed); }
};

LUMVANE_ENUM(RuntimeTerminal::State, live, finished)
LUMVANE_ENUM(RuntimeTerminal::Ending, exited, killed)

} // namespace lumvane
