#pragma once

#include "runtime/Failure.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace lumvane::runtime {

using Json = nlohmann::json;

/// The JSON-RPC messages that travel between a client and a server.
namespace Rpc {

/// The longest line or frame that either side collects.
inline constexpr std::size_t largestMessage = 16 << 20;

/// Takes a request's outcome: an object with either "result" or "error".
using Reply = std::function<void(Json)>;

/// Null for text that isn't JSON or is nested absurdly deep.
Json parse(std::string_view text);
/// Compact; bytes that aren't UTF-8 become replacement characters.
std::string text(const Json& value);
/// Null when `value` is no object or lacks the key.
const Json& member(const Json& value, const char* key);
/// Empty unless the member is a string.
std::string textMember(const Json& value, const char* key);

Json request(std::int64_t id, std::string_view method, Json params);
std::string helloLine();
Json notification(std::string_view method, Json params);
Json success(Json result = Json::object());
Json error(const Failure& failure);
/// The "result" of an outcome; throws its "error".
const Json& result(const Json& outcome);

} // namespace Rpc
} // namespace lumvane::runtime
