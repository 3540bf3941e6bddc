#pragma once

#include <QString>

// A name that others chose (a session's, an agent's, a computer's) as every view shows it: on one line, its hidden
// characters marked, cut to a length read at a glance, and laid out on its own, so that neither its direction nor its
// neighbours' reorders the other.
namespace lumvane::Names {

inline constexpr qsizetype longest = 200;

QString shown(const QString& name);
// The same but laid out by whoever shows it: a desktop that shows a notification may draw the isolates as boxes.
QString marked(const QString& name);

} // namespace lumvane::Names
