#pragma once

#include "base/Environment.h"
#include "base/Task.h"
#include "core/usage/UsageLimit.h"

#include <QJsonObject>

// Asks the coding tools how much of their plans is used. Nothing fails: what can't be read is empty.
namespace lumvane::ToolUsage {

// The tools that can be asked.
inline const QStringList tools{"claude", "codex", "agy"};

struct Report {
    std::optional<QString> plan = {};
    QList<UsageLimit> limits = {};
};

// A report for each of `tools`, asked one after the other.
Task<QMap<QString, Report>> all(Environment login, CancelToken token = {});

// Claude Code: the usage report and the plan of the account it is signed in with.
Task<QList<UsageLimit>> claude(Environment login, CancelToken token = {});
Task<std::optional<QString>> claudePlan(Environment login, CancelToken token = {});

// Claude Code's answers (ToolUsageClaude.cpp).

QList<UsageLimit> parseClaude(const QString& report, const QDateTime& now);
std::optional<QString> claudePlan(const QJsonObject& status);

// The next moment that reads like "3pm" or "Jan 5 at 3:30pm (Europe/Paris)".
std::optional<QDateTime> date(const QString& text, const QDateTime& after);

// Codex (ToolUsageCodex.cpp).

// From its server, else from the snapshots in its newest conversations. Blocks, so call them through background().
Report codexPlanAndLimits(const Environment& login);
QList<UsageLimit> codex(const Environment& login);
QList<UsageLimit> codexHistory(const QString& home, const QDateTime& now);
// The server's answer, and one line of a conversation.
QList<UsageLimit> parseCodex(const QJsonObject& answer, const QDateTime& now);
QList<UsageLimit> parseCodex(const QString& line, const QDateTime& now);

// Antigravity.

Task<QList<UsageLimit>> antigravity(Environment login, CancelToken token = {});

QList<UsageLimit> parseAntigravity(const QString& report, const QDateTime& now);

// A share that a tool gives as a fraction of a percent, rounded half away from zero; nothing when that doesn't fit in
// 64 bits.
std::optional<qint64> wholePercent(double percent);

} // namespace lumvane::ToolUsage
