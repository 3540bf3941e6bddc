#pragma once

// What the build was configured with; see cmake/BuildSettings.cmake. The hosted service's are empty by default.
namespace lumvane::BuildSettings {

extern const char* const version;
extern const char* const runtimeVersion;
extern const char* const backendURL;
extern const char* const siteURL;
extern const char* const publishableKey;
extern const char* const googleClientID;
extern const char* const updateKey;
extern const char* const npmRegistry;
extern const char* const claudeWebHost;
extern const char* const installHosts; // "tool=host", separated by blanks
extern const char* const libraryOrigins; // separated by blanks
extern const char* const fontStyleOrigin;
extern const char* const fontFileOrigin;

} // namespace lumvane::BuildSettings
