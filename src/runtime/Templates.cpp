/*
 * Reads the user's command templates afresh from their file at each call, either to list them as
 * records or to turn one into words to launch.
 */
#include "runtime/Templates.h"

#include "runtime/Files.h"
#include "runtime/Launch.h"

namespace lumvane::runtime::Templates {

namespace {

Json load(const std::filesystem::path& file)
{
    // When the read gives nothing, the file counts as an empty object, so list returns an empty
    // array.
    return Rpc::parse(Files::read(file).value_or("{}"));
}

} // namespace

Json list(const std::filesystem::path& file)
{
    const Json templates = load(file);
    if (!templates.is_object())
        throw invalid(file.string() + " doesn't hold a JSON object.");
    Json records = Json::array();
    for (const auto& [name, entry] : templates.items()) {
        Json record{{"name", name}};
        for (const char* key : {"command", "description"}) {
            if (const auto text = Rpc::textMember(entry, key); !text.empty())
                record[key] = text;
        }
        // An empty command counts as missing too, just as expand refuses it.
        if (!record.contains("command"))
            record["error"] = "The template has no command.";
        records.push_back(std::move(record));
    }
    return records;
}

std::optional<std::vector<std::string>> expand(const std::filesystem::path& file, const std::vector<std::string>& argv)
{
    // Needs at least one word in argv.
    std::string command = Rpc::textMember(Rpc::member(load(file), argv.front().c_str()), "command");
    if (command.empty())
        return std::nullopt;
    // The arguments reach the shell as parameters, never as text that it would interpret.
    if (argv.size() > 1 && command.find("$@") == command.npos && command.find("$1") == command.npos)
        command += " \"$@\"";
    std::vector<std::string> words = shellLine(command);
    // The name goes along because the shell takes the first word after its command as $0. With
    // {"greet", "a b"}, "a b" is thus $1.
    words.insert(words.end(), argv.begin(), argv.end());
    return words;
}

} // namespace lumvane::runtime::Templates
