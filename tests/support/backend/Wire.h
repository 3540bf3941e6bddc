#pragma once

#include <nlohmann/json.hpp>

#include <string>

// What the pieces of the stand-in backend share.
namespace lumvane::test::backend {

using Json = nlohmann::json;

// Thrown to answer a request with a failure.
struct Refusal {
    int status;
    std::string message;
    std::string code = {};
};

std::string newId();

// A time relative to now, written as the backend does: with microseconds and an offset.
std::string timestamp(int secondsFromNow = 0);

// The element of `list` that has this id, in either letter case; a 404 when there is none.
Json& withId(Json& list, const Json& id);

} // namespace lumvane::test::backend
