#pragma once

#include <QList>
#include <QUrl>

#include <optional>

// Addresses, without QUrlQuery's habit of leaving "+" bare and decoding "%41" in values.
namespace lumvane::Url {

using Query = QList<std::pair<QString, QString>>;

// "a=1&b=x%20y"; also the body of a form.
QByteArray encode(const Query& query);
// Every character but letters of any script, digits and combining marks percent-encoded: "a b" is "a%20b".
QString encodedButLetters(const QString& text);
QUrl withQuery(QUrl url, const Query& query);
std::optional<QString> queryValue(const QUrl& url, const QString& name);
// As a form writes it, where "+" is a blank: how sign-in pages send their messages back.
std::optional<QString> formValue(const QUrl& url, const QString& name);

// `path` is plain text, joined to the address's own path by one slash.
QUrl appending(QUrl url, const QString& path);

bool hasWebScheme(const QUrl& url); // http or https, with a host or without, as a browser reads "https:example.com"
bool isWeb(const QUrl& url); // http or https, with a host
bool sameOrigin(const QUrl& left, const QUrl& right);

} // namespace lumvane::Url
