#pragma once

#include <QStringList>

namespace lumvane::test {

// A `docker` tool and an engine's socket in the throw-away home. A command succeeds silently unless told otherwise.
class ScriptedDocker {
public:
    ScriptedDocker();

    // Both are for the commands that begin with `command`, such as "system df". The latest word holds.
    void answer(const QString& command, const QString& output);
    void fail(const QString& command, const QString& error = {});

    // The commands since the last call, without "--host" and its address.
    QStringList takeCommands();

private:
    void addRule(const QString& command, const QString& action);

    QString m_rules;
};

} // namespace lumvane::test
