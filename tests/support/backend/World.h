#pragma once

#include "support/backend/Wire.h"

// The data side of the stand-in: the backend's procedures and the site's API over one JSON document.
namespace lumvane::test::backend {

// sample.json, with every "now-40" or "now+60" turned into a time stamp.
Json sampleWorld();

Json callProcedure(Json& world, const std::string& name, const Json& parameters);
Json callSite(Json& world, const std::string& path, const Json& body, const std::string& origin);

} // namespace lumvane::test::backend
