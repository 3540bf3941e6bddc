/*
 * Builds a `docker` program as a shell script whose `case` arms are the rules so far, and rewrites
 * it whenever a rule is added. Each run appends its arguments to a log in the home, which
 * takeCommands() reads and deletes.
 */
#include "support/ScriptedDocker.h"

#include "base/Files.h"
#include "base/ShellWords.h"
#include "support/Sandbox.h"

namespace lumvane::test {

ScriptedDocker::ScriptedDocker()
{
    writeInHome(".docker/run/docker.sock", "");
    // The empty prefix matches every command, so this rule is the fallback behind all later ones.
    addRule("", "true");
}

void ScriptedDocker::answer(const QString& command, const QString& output)
{
    addRule(command, "printf %s " + ShellWords::quote(output));
}

void ScriptedDocker::fail(const QString& command, const QString& error)
{
    addRule(command, "printf %s " + ShellWords::quote(error) + " >&2; exit 1");
}

QStringList ScriptedDocker::takeCommands()
{
    const QString log = Files::readText(inHome(".docker/commands")).value_or("");
    Files::remove(inHome(".docker/commands"));
    return log.split(u'\n', Qt::SkipEmptyParts);
}

void ScriptedDocker::addRule(const QString& command, const QString& action)
{
    // The first arm that matches wins, so a new rule must come before the older ones to override
    // them.
    m_rules.prepend(ShellWords::quote(command) + "*) " + action + ";;\n");
    const QString script = R"(#!/bin/sh
[ "$1" = --host ] && shift 2
printf '%s\n' "$*" >> "$HOME/.docker/commands"
case "$*" in
)" + m_rules
        + "esac\n";
    Files::write(inHome(".docker/bin/docker"), script.toUtf8(), 0755);
}

} // namespace lumvane::test
