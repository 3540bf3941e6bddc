#pragma once

#include "base/RecordHash.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace lumvane {

// How much of one window of a tool's plan was used when it was read.
struct UsageLimit {
    static constexpr double fiveHours = 5 * 3600;
    static constexpr double week = 7 * 86'400;

    QString name;
    qint64 percent = 0;
    std::optional<QDateTime> resets = {};
    std::optional<double> window = {}; // in seconds
    QDateTime at = {};

    QString id() const { return name; }

    bool operator==(const UsageLimit&) const = default;
    friend size_t qHash(const UsageLimit& limit, size_t seed = 0)
    {
        return RecordHash::of(std::tie(limit.name, limit.percent, limit.resets, limit.window, limit.at), seed);
    }
};

} // namespace lumvane
