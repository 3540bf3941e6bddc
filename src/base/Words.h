#pragma once

#include <QString>

namespace lumvane::Words {

// Each word between blanks, tabs or line breaks with its first character in upper case and the rest in lower case.
QString capitalized(const QString& text);

} // namespace lumvane::Words
