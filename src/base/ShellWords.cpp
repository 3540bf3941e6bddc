/*
 * Splits a typed line into words with a small scanner over whole characters, and goes the other
 * way by quoting words and joining them with spaces. What is quoted here splits back into the same
 * word.
 */
#include "base/ShellWords.h"

#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"

namespace lumvane::ShellWords {

QStringList words(const QString& line)
{
    const QStringList characters = Strings::characters(line);
    QStringList result;
    // Nothing means that no word has begun, while an empty text is a word already: that is how a
    // typed '' yields an empty word.
    std::optional<QString> word;
    QString openQuote;
    const auto extend = [&](const QString& text) { word = word.value_or("") + text; };

    for (qsizetype index = 0; index < characters.size(); ++index) {
        const QString& character = characters[index];
        if (character == openQuote) {
            openQuote.clear();
        } else if (character == u'\\' && openQuote != u'\'' && index + 1 < characters.size()) {
            extend(characters[++index]);
        } else if (openQuote.isEmpty() && (character == u'"' || character == u'\'')) {
            openQuote = character;
            extend("");
        } else if (!openQuote.isEmpty() || !character.front().isSpace()) {
            extend(character);
        } else if (word) {
            result.append(*std::exchange(word, std::nullopt));
        }
    }
    if (word)
        result.append(*word);
    return result;
}

QString quote(const QString& word)
{
    static const Regex safe(R"([\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D}@%+=:,./-]+)");
    // An empty word doesn't match either, so it becomes '' and isn't lost from the line.
    return safe.matchesWhole(word) ? word : singleQuoted(word);
}

QString singleQuoted(QString word)
{
    // A quote can't stand inside single quotes, so each one closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    return u'\'' + word.replace(u'\'', R"('\'')") + u'\'';
}

QString join(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words)
        quoted.append(quote(word));
    return quoted.join(u' ');
}

std::optional<QString> programName(const QStringList& words)
{
    static const Regex assignment("^[A-Za-z_][A-Za-z0-9_]*=");
    for (const QString& word : words) {
        if (!word.isEmpty() && word != "env" && !assignment.foundIn(word))
            return Paths::lastComponent(word);
    }
    return std::nullopt;
}

} // namespace lumvane::ShellWords
