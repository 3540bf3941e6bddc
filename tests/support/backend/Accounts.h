#pragma once

#include "support/backend/Wire.h"

#include <map>

namespace lumvane::test::backend {

// The sign-in side of the stand-in: one user, rotating tokens and the two browser flows.
class Accounts {
public:
    using Query = std::map<std::string, std::string>;

    Json grant(const std::string& type, const Json& body);
    void logout(const std::string& accessToken);
    void requireBearer(const std::string& accessToken) const;
    void expireAccessTokens() { m_accessTokens.clear(); }
    void revokeRefreshTokens() { m_refreshTokens.clear(); }

    // The pages that a browser visits; each gives the link that it redirects to.
    std::string authorize(const Query& query);
    std::string googleAuthorize(const Query& query);
    Json googleToken(const Query& form);

private:
    struct Authorization {
        std::string challenge;
        std::string hashedNonce;
    };

    Json issue(const std::string& login);
    Authorization redeem(const std::string& code, const std::string& verifier);

    std::map<std::string, std::string> m_accessTokens; // to the login that each belongs to
    std::map<std::string, std::string> m_refreshTokens;
    std::map<std::string, Authorization> m_codes;
    std::map<std::string, std::string> m_idTokens; // to the hashed nonce
};

} // namespace lumvane::test::backend
