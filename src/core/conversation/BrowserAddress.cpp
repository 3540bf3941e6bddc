/*
 * Turns typed text into a web address by trying cases in order: a written scheme, a bare port,
 * then a host with no scheme.
 */
#include "core/conversation/BrowserAddress.h"

#include "base/Regex.h"
#include "base/Url.h"

namespace lumvane::BrowserAddress {
namespace {

constexpr int highestPort = 65'535;

std::optional<QUrl> web(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && Url::isWeb(url) ? std::optional(url) : std::nullopt;
}

bool isLocal(const QString& host)
{
    return host == "localhost" || host.endsWith(".localhost") || host == "127.0.0.1" || host == "::1";
}

} // namespace

std::optional<QUrl> url(const QString& typed)
{
    static const Regex bareNumber(R"(\A:?([-+]?[0-9]+)\z)");
    const QString text = typed.trimmed();
    if (std::ranges::any_of(text, [](QChar character) { return character.isSpace(); }))
        return std::nullopt;
    if (text.contains("://"))
        return web(text);
    if (const auto number = bareNumber.capture(text)) {
        const int port = number->toInt();
        return port >= 1 && port <= highestPort ? web("http://localhost:" + QString::number(port)) : std::nullopt;
    }
    // Parsed as http to learn the host: "localhost:3000/x" stays http, "example.com" becomes
    // https, and "word", having no dot, gives nothing.
    const auto plain = web("http://" + text);
    if (!plain || isLocal(plain->host()))
        return plain;
    return plain->host().contains(u'.') ? web("https://" + text) : std::nullopt;
}

} // namespace lumvane::BrowserAddress
