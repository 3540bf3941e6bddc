/*
 * Picks how a setup prompt reaches its app, and builds the link for it. The app's own link is
 * tried first, then its web link, then its home page. A key in the prompt rules out the web link
 * alone.
 */
#include "core/cloud/ConnectLink.h"

#include "base/Regex.h"
#include "base/Strings.h"
#include "base/Url.h"
#include "platform/Links.h"

namespace lumvane::cloud::ConnectLink {
namespace {

constexpr int longestLabel = 200;
constexpr int longestLink = 8000;

std::optional<QUrl> filled(std::optional<QString> pattern, const QString& prompt)
{
    // The copy of the pattern is filled in place, so the length is measured after encoding and the
    // next line reads the finished text.
    if (!pattern || Strings::count(pattern->replace("%@", Url::encodedButLetters(prompt))) > longestLink)
        return std::nullopt;
    const QUrl link(*pattern);
    return link.isValid() ? std::optional(link) : std::nullopt;
}

} // namespace

bool hasKey(const QString& text)
{
    // The word boundary makes "key=lva_a1" match, but not "xlva_a1".
    static const Regex key(R"(\blva_[A-Za-z0-9_]+)");
    return key.foundIn(text);
}

QString label(const QString& prompt)
{
    // The whole prompt is searched, so a key beyond the cut counts too.
    return hasKey(prompt) ? "Connect to Lumvane" : Strings::prefix(prompt, longestLabel);
}

ConnectLaunch launch(const ConnectApp& app, const QString& prompt, const std::function<bool(const QUrl&)>& opens)
{
    using enum ConnectLaunch::Kind;
    if (const auto link = filled(app.appPrefill, prompt); link && opens(*link))
        return {prefilled, link};
    if (const auto link = filled(app.webPrefill, prompt); link && !hasKey(prompt))
        return {prefilled, link};
    // A missing home gives an empty, invalid URL, which leads to the launch without a link.
    if (const QUrl home(app.home.value_or("")); home.isValid() && (Url::isWeb(home) || opens(home)))
        return {pasted, home};
    return {pasted};
}

Task<ConnectLaunch> launch(ConnectApp app, QString prompt)
{
    // The copies outlive this call, whose parameters are gone once it returns.
    return background([=] { return launch(app, prompt, Links::hasHandler); });
}

} // namespace lumvane::cloud::ConnectLink
