#pragma once

#include "runtime/Rpc.h"
#include "wire/EventType.h"

namespace lumvane {

// An event's type as JSON: its word, and from a word that names no type of ours, none.
inline void to_json(runtime::Json& json, EventType type)
{
    json = std::string(word(type));
}

} // namespace lumvane

namespace lumvane::runtime {

using Event = EventType;

/// The type of an event that a machine's runtime sent, which may be of another version than this one.
inline std::optional<Event> eventOf(const Json& type)
{
    return type.is_string() ? eventType(type.get_ref<const std::string&>()) : std::nullopt;
}

/// Tells the subscribers that something happened to the terminal at an address.
using Publish = std::function<void(Event event, const std::string& address, const Json& data)>;

} // namespace lumvane::runtime
