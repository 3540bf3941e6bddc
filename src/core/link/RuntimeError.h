#pragma once

#include "base/Failure.h"
#include "base/Word.h"

namespace lumvane {

// The failure of a request to the runtime, of the link to it, or of its installation.
class RuntimeError : public Failure {
public:
    // The runtime's words for the failures that are told apart here; it has more.
    enum class Kind { finished, unreachable, not_found };

    explicit RuntimeError(QString message, std::optional<Word<Kind>> kind = {}, std::optional<QString> hint = {})
        : Failure(std::move(message))
        , kind(std::move(kind))
        , hint(std::move(hint))
    {
    }

    QString errorDescription() const override { return hint ? QString(message + " (" + *hint + ")") : message; }

    std::optional<Word<Kind>> kind;
    std::optional<QString> hint;
};

LUMVANE_ENUM(RuntimeError::Kind, finished, unreachable, not_found)

} // namespace lumvane
