#pragma once

#include <QStringList>
#include <QUrl>

// Where the hosted service is: as built, unless a preference says otherwise. An address is empty when there is none.
namespace lumvane::cloud::Config {

QUrl productionSupabaseURL();
QUrl supabaseURL();
bool isLocalStack();
QString publishableKey();

QUrl siteURL();
QString siteName(); // the site's host, for sentences
QUrl spriteURL(const QString& seed, const QString& runtime, int size);

QString googleClientID();
QString googleScheme(const QString& clientID);

inline constexpr char appScheme[] = "lumvane";

} // namespace lumvane::cloud::Config
