#pragma once

#include "core/conversation/MarkdownBlock.h"

// Turns an agent's message into the flat list of blocks that the views draw.
namespace lumvane::Markdown {

// From any thread. HTML stays literal text, and a message too tangled to parse comes back as one unstyled block.
QList<MarkdownBlock> blocks(const QString& message);

} // namespace lumvane::Markdown
