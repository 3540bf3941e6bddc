#pragma once

#include "base/Json.h"
#include "core/usage/UsageLimit.h"

namespace lumvane {

struct UsageReading {
    qint64 percent = 0;
    QDateTime at;
    std::optional<QDateTime> resets = {};

    LUMVANE_RECORD(UsageReading, percent, at, resets)
};

// The last five weeks' readings of every limit, from which burn rates are measured.
struct UsageHistory {
    QMap<QString, QList<UsageReading>> readings; // by "tool/limit", oldest first

    static QString file();

    // Neither fails: a history that can't be read is empty, and one that can't be written stays in memory.
    static UsageHistory load(const QString& path);
    void save(const QString& path) const;

    QList<UsageReading> of(const QString& tool, const UsageLimit& limit) const;
    void add(const QList<UsageLimit>& limits, const QString& tool);

    LUMVANE_RECORD(UsageHistory, readings)
};

} // namespace lumvane
