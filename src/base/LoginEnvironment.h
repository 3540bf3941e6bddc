#pragma once

#include "base/Environment.h"

// The environment of the user's login shell, in which agents and tools are found and run.
namespace lumvane::LoginEnvironment {

// Runs the shell anew and blocks for up to about 8 s, so call it through background(). Never fails.
Environment load();

// The user's shell: $SHELL, else the one in the password file, else /bin/sh.
QString shell();

} // namespace lumvane::LoginEnvironment
