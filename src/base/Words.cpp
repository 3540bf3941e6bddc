#include "base/Words.h"

#include "base/Strings.h"

namespace lumvane::Words {

QString capitalized(const QString& text)
{
    // Blanks, tabs and line breaks; other spaces, such as the no-break space, hold a word together.
    const auto separates = [](QChar unit) {
        return unit == u' ' || unit == u'\t' || (unit >= u'\n' && unit <= u'\r') || unit == u'\u0085'
            || unit == u'\u2028' || unit == u'\u2029';
    };
    QString result;
    for (const QString& character : Strings::characters(text))
        result += result.isEmpty() || separates(result.back()) ? character.toUpper() : character.toLower();
    return result;
}

} // namespace lumvane::Words
