#pragma once

#include "core/usage/BurnRate.h"

// How a plan's limits are put into words.
namespace lumvane::UsageWords {

// To the nearest five minutes: "Mon, Jan 5 at 3:30 PM".
QString time(const QDateTime& date);

// "2d 5h", "3h 25m", and never less than "1m".
QString countdown(const QDateTime& to, const QDateTime& from);

// "About 3% an hour, lasts until it resets"
std::optional<QString> burn(const std::optional<BurnRate>& burn, const UsageLimit& limit);

} // namespace lumvane::UsageWords
