#pragma once

#include "base/Failure.h"

#include <optional>

namespace lumvane {

// The failure of a request to the runtime, of the link to it, or of its installation.
class RuntimeError : public Failure {
public:
    explicit RuntimeError(QString message, std::optional<QString> kind = {}, std::optional<QString> hint = {})
        : Failure(std::move(message))
        , kind(std::move(kind))
        , hint(std::move(hint))
    {
    }

    QString errorDescription() const override { return hint ? QString(message + " (" + *hint + ")") : message; }

    std::optional<QString> kind; // the runtime's word for it, such as "not_found"
    std::optional<QString> hint;
};

} // namespace lumvane
