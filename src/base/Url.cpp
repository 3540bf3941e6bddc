/*
 * Builds and takes apart addresses, keeping a query encoded until one value has been picked out of
 * it. queryValue() and formValue() share that lookup and differ only in how they read "+".
 */
#include "base/Url.h"

#include "base/Paths.h"

namespace lumvane::Url {

QByteArray encode(const Query& query)
{
    QByteArrayList items;
    // Encoding both sides leaves only the separators bare: "a&b" with "1+2" gives "a%26b=1%2B2".
    for (const auto& [name, value] : query)
        items.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    return items.join('&');
}

QString encodedButLetters(const QString& text)
{
    QString result;
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        const bool kept = QChar::isLetterOrNumber(code) || QChar::isMark(code);
        result += kept ? character : QString::fromLatin1(QUrl::toPercentEncoding(character));
    }
    return result;
}

QUrl withQuery(QUrl url, const Query& query)
{
    // A null string removes the query with its "?", where an empty one would leave a bare "?".
    url.setQuery(query.isEmpty() ? QString() : QString::fromLatin1(encode(query)), QUrl::StrictMode);
    return url;
}

namespace {

// The value as it stands in the address, still encoded.
std::optional<QString> encodedValue(const QUrl& url, const QString& name)
{
    for (const QString& item : url.query(QUrl::FullyEncoded).split(u'&')) {
        // The first match wins. Only the first "=" separates, so "a=b=c" gives "b=c", and an item
        // without one has an empty value.
        if (QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toLatin1()) == name)
            return item.section(u'=', 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> queryValue(const QUrl& url, const QString& name)
{
    const auto value = encodedValue(url, name);
    return value ? std::optional(QUrl::fromPercentEncoding(value->toLatin1())) : std::nullopt;
}

std::optional<QString> formValue(const QUrl& url, const QString& name)
{
    const auto value = encodedValue(url, name);
    // "+" is replaced before decoding, so "a+b%2Bc" becomes "a b+c"; the other order would lose
    // the encoded plus.
    return value ? std::optional(QUrl::fromPercentEncoding(QString(*value).replace(u'+', u' ').toLatin1()))
                 : std::nullopt;
}

QUrl appending(QUrl url, const QString& path)
{
    url.setPath(Paths::join(url.path().isEmpty() ? "/" : url.path(), path), QUrl::DecodedMode);
    return url;
}

bool hasWebScheme(const QUrl& url)
{
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https");
}

bool isWeb(const QUrl& url)
{
    return hasWebScheme(url) && !url.host().isEmpty();
}

bool sameOrigin(const QUrl& left, const QUrl& right)
{
    // Makes an https address without a port equal one with 443. The left scheme suffices, since
    // differing schemes fail anyway.
    const int usual = left.scheme() == "https" ? 443 : 80;
    return left.scheme() == right.scheme() && left.host() == right.host() && left.port(usual) == right.port(usual);
}

} // namespace lumvane::Url
