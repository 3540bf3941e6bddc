#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace lumvane::runtime {

/// One sentence for the user, and a word by which a caller tells failures apart.
struct Failure : std::runtime_error {
    Failure(std::string kind, const std::string& message, std::string hint = {})
        : std::runtime_error(message)
        , kind(std::move(kind))
        , hint(std::move(hint))
    {
    }

    std::string kind;
    std::string hint;
};

inline Failure invalid(const std::string& message)
{
    return {"invalid", message};
}

/// "Couldn't <action>: <the system's reason>."
inline Failure systemFailure(const std::string& action, int error = errno)
{
    return {"system", "Couldn't " + action + ": " + std::generic_category().message(error) + "."};
}

} // namespace lumvane::runtime
