#pragma once

#include "base/Json.h"
#include "core/cloud/Config.h"

namespace lumvane::cloud {

// A sign-in to the hosted backend.
struct Session {
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
    std::optional<QString> email;
    std::optional<QString> backendURL; // the backend that issued it
    LUMVANE_RECORD(Session, accessToken, refreshToken, expiresAt, email, backendURL)

    bool fresh(const QDateTime& now) const { return expiresAt > now.addSecs(60); }

    // Its tokens are sent nowhere else. A sign-in saved before they knew their backend was made at the built-in one.
    bool issuedBy(const QUrl& backend, const QUrl& builtIn = Config::productionSupabaseURL()) const
    {
        return backendURL.value_or(builtIn.toString()) == backend.toString();
    }
};

} // namespace lumvane::cloud
