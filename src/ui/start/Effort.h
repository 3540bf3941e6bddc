#pragma once

#include <QStringList>

// How hard Claude Code and Codex think. The empty level leaves it to the tool.
namespace lumvane::Effort {

const QStringList& levels();

// An unknown level is its own title.
QString title(const QString& level);

} // namespace lumvane::Effort
