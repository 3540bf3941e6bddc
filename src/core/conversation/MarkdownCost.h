#pragma once

#include <QByteArray>

// cmark-gfm takes quadratic time, or memory, on some shapes that no honest message has. This spots them beforehand.
namespace lumvane::MarkdownCost {

bool affordable(const QByteArray& source);

} // namespace lumvane::MarkdownCost
