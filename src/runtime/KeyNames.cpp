#include "runtime/KeyNames.h"

#include "runtime/Failure.h"
#include "terminal/Input.h"

#include <algorithm>
#include <map>

namespace lumvane::runtime {

namespace {

using terminal::Key;
using terminal::Modifiers;

// clang-format off
const std::map<std::string_view, Key> namedKeys{
    {"enter", Key::enter}, {"tab", Key::tab}, {"backspace", Key::backspace}, {"esc", Key::escape},
    {"up", Key::up}, {"down", Key::down}, {"right", Key::right}, {"left", Key::left},
    {"home", Key::home}, {"end", Key::end}, {"insert", Key::insert}, {"delete", Key::del},
    {"pageup", Key::pageUp}, {"pagedown", Key::pageDown},
    {"f1", Key::f1}, {"f2", Key::f2}, {"f3", Key::f3}, {"f4", Key::f4}, {"f5", Key::f5}, {"f6", Key::f6},
    {"f7", Key::f7}, {"f8", Key::f8}, {"f9", Key::f9}, {"f10", Key::f10}, {"f11", Key::f11}, {"f12", Key::f12},
};
// clang-format on

bool takePrefix(std::string_view& name, std::string_view prefix)
{
    if (!name.starts_with(prefix))
        return false;
    name.remove_prefix(prefix.size());
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string encodeKeyName(std::string_view name, const terminal::Modes& modes)
{
    // A question's tenth option is answered by typing its number.
    if (!name.empty() && std::ranges::all_of(name, isDigit))
        return std::string(name);

    std::string_view key = name;
    Modifiers modifiers;
    modifiers.control = takePrefix(key, "ctrl+");
    modifiers.alt = takePrefix(key, "alt+");
    modifiers.shift = takePrefix(key, "shift+");
    if (const auto named = namedKeys.find(key); named != namedKeys.end())
        return terminal::encodeKey(named->second, modifiers, modes);
    if (key == "space")
        key = " ";
    if (key.size() != 1)
        throw invalid("There is no key named \"" + std::string(name) + "\".");
    return terminal::encodeCharacter(static_cast<unsigned char>(key.front()), modifiers);
}

} // namespace lumvane::runtime
