#pragma once

#include "base/Json.h"

namespace lumvane {

// A saved command that the runtime offers to launch by name.
struct RuntimeTemplate {
    QString name;
    std::optional<QString> command = {};
    std::optional<QString> description = {};
    std::optional<QString> error = {};

    QString id() const { return name; }

    LUMVANE_RECORD(RuntimeTemplate, name, command, description, error)
};

} // namespace lumvane
