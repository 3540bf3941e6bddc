#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

// Where the hosted service is: as built, unless a preference says otherwise. An address is empty when there is none.
namespace lumvane::cloud::Config {

QUrl productionSupabaseURL();
QUrl supabaseURL();
bool isLocalStack();
// Whether that preference points elsewhere than the address built in: any difference in its text counts.
bool isLocalStack(const std::optional<QString>& preference, const QString& builtIn);
QString publishableKey();

QUrl siteURL();
QString siteName(); // the site's host, for sentences
QUrl spriteURL(const QString& seed, const QString& runtime, int size);

QString googleClientID();
QString googleScheme(const QString& clientID);

inline constexpr char appScheme[] = "lumvane";

} // namespace lumvane::cloud::Config
