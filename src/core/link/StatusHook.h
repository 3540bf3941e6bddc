#pragma once

#include <QString>

// How Claude Code tells the runtime its state: a script that its hooks run, and the settings that make it run them.
namespace lumvane::StatusHook {

QString path();

// Writes the script to `file` unless it is there already, and gives the file.
QString install(const QString& file);

// The JSON for `claude --settings`.
QString claudeSettings(const QString& hook);

// The command line with those settings when it starts Claude Code, else unchanged. Quoted text stays as it is.
QString adding(const QString& commandLine, const QString& hook);

} // namespace lumvane::StatusHook
