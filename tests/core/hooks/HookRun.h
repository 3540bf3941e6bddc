#pragma once

#include "base/Files.h"
#include "base/Subprocess.h"
#include "base/Uuid.h"
#include "support/Test.h"

namespace lumvane::test {

// Runs a command line under dash, as an agent runs a hook, with `input` on its standard input.
inline Task<Subprocess::Output> runHook(const QString& command, const QByteArray& input = {}, CancelToken token = {})
{
    const QString file = writeInHome("inputs/" + Uuid::random().lower(), input);
    return Subprocess::runAsync("/bin/dash", {"-c", "exec <\"$0\"; " + command, file}, {}, token);
}

} // namespace lumvane::test
