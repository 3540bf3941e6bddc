#pragma once

#include <string>

namespace lumvane::test::backend {

// A PNG of one of the application's own figures for that runtime; the same one for the same seed.
std::string sprite(const std::string& seed, const std::string& runtime);

} // namespace lumvane::test::backend
