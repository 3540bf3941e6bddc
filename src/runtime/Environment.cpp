#include "runtime/Environment.h"

#include "runtime/Failure.h"

#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace lumvane::runtime {

namespace fs = std::filesystem;

Environment Environment::current()
{
    Environment environment;
    for (char** entry = environ; *entry; ++entry)
        environment.add(*entry);
    return environment;
}

void Environment::add(std::string_view entry)
{
    if (const auto equals = entry.find('='); equals != entry.npos)
        set(std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1)));
}

void Environment::set(const std::string& name, std::string value)
{
    m_values[name] = std::move(value);
}

std::string Environment::value(const std::string& name, std::string fallback) const
{
    const auto found = m_values.find(name);
    if (found == m_values.end() || found->second.empty())
        return fallback;
    return found->second;
}

std::vector<std::string> Environment::entries() const
{
    std::vector<std::string> entries;
    entries.reserve(m_values.size());
    for (const auto& [name, value] : m_values)
        entries.push_back(name + '=' + value);
    return entries;
}

std::string Environment::session() const
{
    auto name = value("QX_SESSION", "default");
    if (name == "." || name == ".." || name.find('/') != name.npos)
        throw invalid("\"" + name + "\" can't be the name of a session.");
    return name;
}

fs::path Environment::home() const
{
    if (auto home = value("HOME"); !home.empty())
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user ? user->pw_dir : "/";
}

std::string Environment::shell() const
{
    if (auto shell = value("SHELL"); !shell.empty())
        return shell;
    const passwd* user = ::getpwuid(::getuid());
    return user && ::access(user->pw_shell, X_OK) == 0 ? user->pw_shell : "/bin/sh";
}

fs::path Environment::ownFolder(const std::string& variable, const char* belowHome) const
{
    return fs::path(value(variable, home() / belowHome)) / "lumvane-runtime";
}

fs::path Environment::socket() const
{
    if (const auto given = value("QX_SOCKET"); !given.empty())
        return fs::absolute(given);
    const char* variable = value("XDG_RUNTIME_DIR").empty() ? "XDG_STATE_HOME" : "XDG_RUNTIME_DIR";
    return fs::absolute(ownFolder(variable, ".local/state") / session() / "core.sock");
}

fs::path Environment::machinesFile() const
{
    return ownFolder("XDG_STATE_HOME", ".local/state") / session() / "machines.json";
}

fs::path Environment::templatesFile() const
{
    return ownFolder("XDG_CONFIG_HOME", ".config") / "templates.json";
}

fs::path Environment::findProgram(const std::string& program, const fs::path& folder) const
{
    if (program.find('/') != program.npos)
        return folder / program;
    std::istringstream places(value("PATH", defaultPath));
    for (std::string place; std::getline(places, place, ':');) {
        std::error_code ignored;
        auto candidate = folder / place / program;
        if (!place.empty() && fs::is_regular_file(candidate, ignored) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw Failure("no_program", "There is no program named \"" + program + "\" on the PATH.");
}

} // namespace lumvane::runtime
