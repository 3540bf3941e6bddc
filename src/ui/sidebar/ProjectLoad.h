#pragma once

#include "app/projects/ProjectUsageStore.h"

namespace lumvane {

// What a project takes of this computer, in the words of its header.
struct ProjectLoad {
    ProjectUsageStore::Usage usage;
    qint64 memoryBytes = 0;
    int cores = 0;

    QString usageLine() const; // "RAM 1.5 GB · disk 12 GB · 3 wt", or empty
    QString usageHelp() const;
    bool isHeavy() const;

    // "12 GB", "1.5 GB", with a gigabyte of `unit` bytes; less reads as everywhere else: "250 MB", "184 KB".
    static QString compact(qint64 value, qint64 unit);
};

} // namespace lumvane
