/*
 * Feeds two emulators the same bytes and sizes, one in chunks and one byte by byte, and aborts if
 * their snapshots or modes differ. A third emulator is then built from the first one's replay and
 * compared with it, both at once and after the two take the same further output.
 */
#include "../terminal/Snapshot.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <iostream>

using namespace lumvane::terminal;

namespace {

constexpr int historyLimit = 12;

void requireSame(const Emulator& expected, const Emulator& actual, const char* fault)
{
    if (snapshot(expected) == snapshot(actual) && expected.modes() == actual.modes())
        return;
    std::cerr << fault << "\nexpected:\n" << snapshot(expected) << "\nactual:\n" << snapshot(actual) << '\n';
    std::abort();
}

} // namespace

// Any bytes give the same terminal however they are chunked, and a replay rebuilds it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Zero columns or rows are possible too.
    const auto side = [&] { return input.ConsumeIntegralInRange(0, 20); };
    const int firstColumns = side();
    const int firstRows = side();
    Emulator whole(firstColumns, firstRows, {}, historyLimit);
    Emulator bytewise(firstColumns, firstRows, {}, historyLimit);

    while (input.remaining_bytes() > 0) {
        const std::string bytes = input.ConsumeRandomLengthString();
        whole.feed(bytes);
        for (const char& byte : bytes)
            bytewise.feed({&byte, 1});
        if (input.remaining_bytes() > 0) {
            const int columns = side();
            const int rows = side();
            whole.resize(columns, rows);
            bytewise.resize(columns, rows);
        }
    }
    requireSame(whole, bytewise, "Chunking changed the terminal");
    // The result is dropped; the call only has to survive.
    whole.textBetween({-1, 1}, {whole.screenTop() + 3, 5});

    Emulator copy(whole.columns(), whole.rows(), {}, historyLimit);
    copy.feed(whole.replay());
    requireSame(whole, copy, "The replay differs");

    // A tab, leaving the alternate screen, restoring the cursor and popping the title draw on
    // state that the comparison above may not show.
    for (Emulator* emulator : {&whole, &copy})
        emulator->feed("m\tq\n\n\033[?1049l\0338q\033[23t");
    requireSame(whole, copy, "The replay goes on differently");
    return 0;
}
