#pragma once

#include "base/Task.h"

#include <QJsonObject>
#include <QUrl>

// The two ways through the browser to a Google sign-in, both by authorization code with PKCE.
namespace lumvane::cloud::GoogleSignIn {

// What the backend's token endpoint exchanges for a session.
struct Grant {
    QString type;
    QJsonObject body;
};

struct Endpoints {
    QUrl authorization{"https://accounts.google.com/o/oauth2/v2/auth"};
    QUrl token{"https://oauth2.googleapis.com/token"};
};

// Talks to Google itself, as the OAuth client of this build.
Task<Grant> direct(QString clientID, Endpoints endpoints = {});

// Leaves Google to the backend's own page.
Task<Grant> viaBackend(QUrl authorizePage);

QString randomURLSafe(int bytes);

} // namespace lumvane::cloud::GoogleSignIn
