#include "runtime/Reports.h"

#include "runtime/Files.h"
#include "terminal/Base64.h"

#include <charconv>
#include <sstream>

namespace lumvane::runtime::Reports {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::istringstream stream{std::string(text)};
    for (std::string piece; std::getline(stream, piece, separator);)
        pieces.push_back(std::move(piece));
    return pieces;
}

Json statusValue(std::string_view key, std::string_view value)
{
    if (key == "state" || key == "kind" || key == "app")
        return value;
    if (key == "title" || key == "msg") {
        const auto decoded = terminal::decodeBase64(value);
        return decoded ? Json(*decoded) : Json();
    }
    int progress = 0;
    const char* end = value.data() + value.size();
    if (key == "progress" && std::from_chars(value.data(), end, progress).ptr == end)
        return progress;
    return nullptr;
}

// Many agents are scripts, whose process bears the name of their interpreter.
std::string programName(const std::string& command, const std::vector<std::string>& argv)
{
    const auto interpreter = fs::path(argv.front()).filename();
    if ((interpreter == "node" || interpreter == "bun") && argv.size() > 1 && !argv[1].starts_with('-'))
        return fs::path(argv[1]).stem();
    return command.substr(0, command.find('\n'));
}

} // namespace

std::optional<Json> status(std::string_view text)
{
    Json status = Json::object();
    for (const std::string& field : split(text, ':')) {
        const auto equals = field.find('=');
        if (equals == field.npos || equals + 1 == field.size())
            continue;
        const auto key = field.substr(0, equals);
        if (Json value = statusValue(key, std::string_view(field).substr(equals + 1)); !value.is_null())
            status[key] = std::move(value);
    }
    if (!status.contains("state"))
        return std::nullopt;
    return std::make_optional(status["state"].get<AgentState>() == AgentState::clear ? Json() : status);
}

std::optional<Json> process(pid_t pid)
{
    const fs::path folder = "/proc/" + std::to_string(pid);
    auto argv = split(Files::read(folder / "cmdline").value_or(""), '\0');
    // A program that gives itself a shorter title leaves the rest as padding.
    while (!argv.empty() && argv.back().empty())
        argv.pop_back();
    const auto command = Files::read(folder / "comm");
    if (!command || argv.empty())
        return std::nullopt;

    // Unlike other shells, dash doesn't become the command that it was given, but waits for it.
    if (argv.size() > 2 && argv[0] == "/bin/sh" && argv[1] == "-c") {
        const auto children = split(Files::read(folder / "task" / std::to_string(pid) / "children").value_or(""), ' ');
        if (auto child = children.empty() ? std::nullopt : process(std::atoi(children.back().c_str())))
            return child;
    }
    Json process{{"name", programName(*command, argv)}, {"argv", argv}};
    std::error_code error;
    if (const auto cwd = fs::read_symlink(folder / "cwd", error); !error)
        process["cwd"] = cwd.string();
    return std::make_optional(std::move(process));
}

std::vector<pid_t> groupsInSession(pid_t session)
{
    std::vector<pid_t> groups;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        // After the command's closing parenthesis: state, parent, group, session.
        const std::string stat = Files::read(entry.path() / "stat").value_or("");
        const auto command = stat.rfind(')');
        if (command == stat.npos)
            continue;
        std::istringstream fields(stat.substr(command + 1));
        std::string state;
        pid_t parent = 0;
        pid_t group = 0;
        pid_t itsSession = 0;
        if (fields >> state >> parent >> group >> itsSession && itsSession == session && group > 1
            && std::ranges::find(groups, group) == groups.end())
            groups.push_back(group);
    }
    return groups;
}

} // namespace lumvane::runtime::Reports
