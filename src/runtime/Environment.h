#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lumvane::runtime {

/// A set of environment variables, and the places that they name.
class Environment {
public:
    static constexpr const char* defaultPath = "/usr/local/bin:/usr/bin:/bin";

    static Environment current();

    /// Takes one "NAME=value".
    void add(std::string_view entry);
    void set(const std::string& name, std::string value);
    /// The value, or `fallback` when it is unset or empty.
    std::string value(const std::string& name, std::string fallback = {}) const;
    std::vector<std::string> entries() const;

    /// Fails for a name that can't be a folder's.
    std::string session() const;
    std::filesystem::path home() const;
    std::string shell() const;
    std::filesystem::path socket() const;
    std::filesystem::path machinesFile() const;
    std::filesystem::path templatesFile() const;
    /// The file that runs for `program` when it is started in `folder`.
    std::filesystem::path findProgram(const std::string& program, const std::filesystem::path& folder) const;

private:
    std::filesystem::path ownFolder(const std::string& variable, const char* belowHome) const;

    std::map<std::string, std::string> m_values;
};

} // namespace lumvane::runtime
