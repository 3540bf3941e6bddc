#pragma once

#include "core/cloud/ComputerTools.h"

namespace lumvane {

// What the model picker lists for a search: the tool's default, the free models, and the others, those that have no
// key last.
struct ModelChoices {
    struct Line {
        enum class Kind { heading, ownDefault, free, model };

        Kind kind;
        QString title;
        QString model = {}; // what choosing it saves
        bool noKey = false;

        bool operator==(const Line&) const = default;
    };

    static constexpr int mostModels = 300;

    static ModelChoices matching(const cloud::ToolModelList& list, const QString& query);

    QList<Line> lines;
    qsizetype matches = 0; // also those that are not listed

    bool operator==(const ModelChoices&) const = default;
};

} // namespace lumvane
