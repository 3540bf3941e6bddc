#pragma once

#include "runtime/Descriptor.h"
#include "runtime/Environment.h"
#include "runtime/Rpc.h"

/// How a command reaches its session's server. A socket that comes back is ready for the hello line.
namespace lumvane::runtime::Dial {

/// None when no server runs.
Descriptor running(const Environment& environment);
Descriptor startingIfNeeded(const Environment& environment);
/// Says hello, sends one request and waits for its result.
Json call(const Descriptor& server, std::string_view method, Json params);

} // namespace lumvane::runtime::Dial
