#pragma once

#include <QString>

namespace lumvane::Words {

// Each word between blanks with its first character in upper case and the rest in lower case.
QString capitalized(const QString& text);

} // namespace lumvane::Words
