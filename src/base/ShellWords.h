#pragma once

#include <QStringList>

#include <optional>

// Command lines as text. Nothing here starts a shell or expands anything.
namespace lumvane::ShellWords {

// Splits a line that the user typed, with a shell's quotes and backslashes.
QStringList words(const QString& line);

// One word, safe to paste into a POSIX shell's command line.
QString quote(const QString& word);

// The same, in single quotes even where it needs none.
QString singleQuoted(QString word);

// The words, each quoted, as one command line.
QString join(const QStringList& words);

// The file name of the program that the words run, looking past `env` and assignments.
std::optional<QString> programName(const QStringList& words);

} // namespace lumvane::ShellWords
