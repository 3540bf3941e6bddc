#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A sign-in to the hosted backend.
struct Session {
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
    std::optional<QString> email;
    LUMVANE_RECORD(Session, accessToken, refreshToken, expiresAt, email)

    bool fresh(const QDateTime& now) const { return expiresAt > now.addSecs(60); }
};

} // namespace lumvane::cloud
