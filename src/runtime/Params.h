#pragma once

#include "runtime/Rpc.h"

namespace lumvane::runtime {

using Labels = std::map<std::string, std::string>;

/// A checked view of a request's parameters: one that is missing or of the wrong kind is a Failure that names it.
class Params {
public:
    explicit Params(const Json& object);

    const Json& json() const { return m_object; }
    bool has(const char* key) const;

    std::string text(const char* key) const;
    std::string text(const char* key, std::string fallback) const;
    std::vector<std::string> words(const char* key) const;
    Labels labels(const char* key) const;
    /// False when missing.
    bool flag(const char* key) const;
    /// A whole number, held to what an int can be without a sign.
    int count(const char* key, int fallback) const;
    /// Empty when missing.
    Params object(const char* key) const;

private:
    const Json& m_object;
};

} // namespace lumvane::runtime
