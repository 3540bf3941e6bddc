#include "core/conversation/MarkdownCost.h"

namespace lumvane::MarkdownCost {

bool affordable(const QByteArray&)
{
    return true;
}

} // namespace lumvane::MarkdownCost
