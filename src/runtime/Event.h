#pragma once

#include "runtime/Rpc.h"

namespace lumvane::runtime {

/// What an event tells its subscribers of a terminal. `other` is a word that this runtime doesn't send, which a
/// machine's runtime of another version may.
enum class Event { other, created, removed, finished, status, title, labels, foreground };

NLOHMANN_JSON_SERIALIZE_ENUM(Event,
                             {{Event::other, nullptr},
                              {Event::created, "created"},
                              {Event::removed, "removed"},
                              {Event::finished, "finished"},
                              {Event::status, "status"},
                              {Event::title, "title"},
                              {Event::labels, "labels"},
                              {Event::foreground, "foreground"}})

/// Tells the subscribers that something happened to the terminal at an address.
using Publish = std::function<void(Event event, const std::string& address, const Json& data)>;

} // namespace lumvane::runtime
