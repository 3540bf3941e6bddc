#pragma once

#include "runtime/Descriptor.h"
#include "runtime/Environment.h"
#include "runtime/Rpc.h"

/// How a command reaches its session's server. A socket that comes back is ready for the hello line.
namespace lumvane::runtime::Dial {

/// Where the hello and the frames travel: on the socket, or on this process's streams, which the server takes over.
enum class Route { socket, standardStreams };

/// None when no server runs.
Descriptor running(const Environment& environment, Route route = Route::socket);
Descriptor startingIfNeeded(const Environment& environment, Route route);
/// Says hello, sends one request and waits for its result.
Json call(const Descriptor& server, std::string_view method, Json params);

} // namespace lumvane::runtime::Dial
