/*
 * Times one emulator as it takes in 32 MB of coloured log, replays it and changes its width. The
 * replay and the resize work on the history that the feed left, so the feed has to come first.
 */
#include "terminal/Emulator.h"

#include "support/Bench.h"

using namespace lumvane;

namespace {

std::string colouredLog(std::size_t size)
{
    std::string log;
    for (int line = 0; log.size() < size; ++line) {
        log += "\033[2m10:00:00\033[0m \033[32mINFO\033[0m \033[1;34mworker\033[0m request " + std::to_string(line)
            + " finished in 12 ms with status ok and nothing else to report\r\n";
    }
    return log;
}

} // namespace

LUMVANE_BENCH(emulator)
{
    const std::string log = colouredLog(32 << 20);
    terminal::Emulator emulator(200, 50);
    bench::report("Emulator, 32 MB of coloured log", bench::milliseconds([&] { emulator.feed(log); }), "ms");
    bench::report("Emulator, replay of a full history", bench::milliseconds([&] { emulator.replay(); }), "ms");
    // The width flips between 200 and 60, so a repeated run still has lines to wrap.
    bench::report("Emulator, wrapping a full history anew",
                  bench::milliseconds([&] { emulator.resize(emulator.columns() == 200 ? 60 : 200, 50); }), "ms");
}
