/*
 * Translates between event types and their words, using the list in `jsonNames` as the only
 * source. The list is split once, at first use.
 */
#include "wire/EventType.h"

#include <array>

namespace lumvane {
namespace {

// Holds only while `keep` is the last type and the values run from 0 without gaps.
constexpr std::size_t typeCount = std::size_t(EventType::keep) + 1;

// The words of jsonNames, each in its type's place.
const std::array<std::string_view, typeCount>& words()
{
    static const auto all = [] {
        std::array<std::string_view, typeCount> split{};
        std::string_view rest = jsonNames(EventType{});
        for (std::string_view& each : split) {
            const std::size_t end = rest.find(',');
            each = rest.substr(0, end);
            // Skips the comma and the space: "created" ends at 7, so the rest starts at 9. The
            // views point into a literal, which outlives them.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        }
        return split;
    }();
    return all;
}

} // namespace

std::string_view word(EventType type)
{
    return words().at(std::size_t(type));
}

std::optional<EventType> eventType(std::string_view word)
{
    const auto& all = words();
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (all[index] == word)
            return EventType(index);
    }
    return std::nullopt;
}

} // namespace lumvane
