#pragma once

#include <optional>
#include <string_view>

namespace lumvane {

/// What an event of the runtime tells of one of its terminals, one word for each, as both programs name it. A runtime
/// sends the events it has news of; the application takes every one, as a machine's runtime of another version may
/// send what this one doesn't.
enum class EventType { created, restarted, removed, finished, status, turn, title, labels, foreground, keep };

/// The words of the types in their order, which the application's JSON reads as those of any enum it knows.
inline const char* jsonNames(EventType)
{
    return "created, restarted, removed, finished, status, turn, title, labels, foreground, keep";
}

/// The type's word on the wire, and the type of a word; none for a word of no type.
std::string_view word(EventType type);
std::optional<EventType> eventType(std::string_view word);

} // namespace lumvane
