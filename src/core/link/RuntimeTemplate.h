#pragma once

#include "base/Json.h"
#include "base/RecordHash.h"

namespace lumvane {

// A saved command that the runtime offers to launch by name.
struct RuntimeTemplate {
    QString name;
    std::optional<QString> command = {};
    std::optional<QString> description = {};
    std::optional<QString> error = {};

    QString id() const { return name; }

    LUMVANE_RECORD(RuntimeTemplate, name, command, description, error)
    friend size_t qHash(const RuntimeTemplate& record, size_t seed = 0) { return RecordHash::of(record, seed); }
};

} // namespace lumvane
