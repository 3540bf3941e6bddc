#include "base/Words.h"

#include "base/Strings.h"

namespace lumvane::Words {

QString capitalized(const QString& text)
{
    QString result;
    for (const QString& character : Strings::characters(text))
        result += result.isEmpty() || result.back().isSpace() ? character.toUpper() : character.toLower();
    return result;
}

} // namespace lumvane::Words
