#include "core/cloud/Config.h"

#include "base/BuildSettings.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "base/Url.h"

#include <algorithm>

namespace lumvane::cloud::Config {
namespace {

// Any address that parses holds, so that a mistyped one fails where it is used instead of leading back to the built-in.
std::optional<QString> usable(const std::optional<QString>& preference)
{
    const QUrl url(preference.value_or(""), QUrl::StrictMode);
    return url.isValid() && !url.isEmpty() ? preference : std::nullopt;
}

QUrl overridden(const std::optional<QString>& preference, const QUrl& builtIn)
{
    const auto text = usable(preference);
    return text ? QUrl(*text, QUrl::StrictMode) : builtIn;
}

} // namespace

QUrl productionSupabaseURL()
{
    return QUrl(BuildSettings::backendURL);
}

QUrl supabaseURL()
{
    return overridden(settings().supabaseURL(), productionSupabaseURL());
}

bool isLocalStack()
{
    return isLocalStack(settings().supabaseURL(), BuildSettings::backendURL);
}

bool isLocalStack(const std::optional<QString>& preference, const QString& builtIn)
{
    // As written: QUrl would take the built-in address with its host in capitals for the same one.
    const auto text = usable(preference);
    return text && *text != builtIn;
}

QString publishableKey()
{
    return Strings::nonEmpty(settings().publishableKey()).value_or(BuildSettings::publishableKey);
}

QUrl siteURL()
{
    return overridden(settings().siteURL(), QUrl(BuildSettings::siteURL));
}

QString siteName()
{
    return Strings::nonEmpty(siteURL().host()).value_or("the Lumvane site");
}

QUrl spriteURL(const QString& seed, const QString& runtime, int size)
{
    const QUrl site = siteURL();
    if (site.isEmpty())
        return {};
    // The seed comes from the server, and must stay one component of the path: its slashes are encoded too, and
    // what else a path keeps as it is stays.
    QUrl url = Url::appending(site, "sprites");
    const QByteArray kept = "!$&'()*+,=:@";
    url.setPath(url.path(QUrl::FullyEncoded) + '/' + QUrl::toPercentEncoding(seed, kept) + ".png", QUrl::StrictMode);
    return Url::withQuery(url, {{"runtime", runtime}, {"size", QString::number(size)}});
}

QString googleClientID()
{
    return BuildSettings::googleClientID;
}

QString googleScheme(const QString& clientID)
{
    QStringList labels = clientID.split(u'.');
    std::reverse(labels.begin(), labels.end());
    return labels.join(u'.');
}

} // namespace lumvane::cloud::Config
