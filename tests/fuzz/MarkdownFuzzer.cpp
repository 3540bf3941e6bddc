#include "core/conversation/Markdown.h"

using namespace lumvane;

// Whatever an agent writes is shown: no message may crash the reader or take it more than linear time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)Markdown::blocks(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
