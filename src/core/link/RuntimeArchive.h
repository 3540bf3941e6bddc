#pragma once

// The archive of the runtime that was built with this application; cmake/PackRuntime.cmake writes the values.
namespace lumvane::RuntimeArchive {

extern const char* const fileName; // "lumvane-runtime-linux-x86_64.tar.gz"
extern const char* const sha256;

} // namespace lumvane::RuntimeArchive
