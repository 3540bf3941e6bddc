#pragma once

#include "support/backend/Wire.h"

namespace lumvane::test::backend {

// Carries out one verb of the command-line tool on `computer` (its tools, models and live agents).
// A Refusal stands for the tool's error text.
Json runVerb(Json& computer, const std::string& verb, const Json& args);

} // namespace lumvane::test::backend
