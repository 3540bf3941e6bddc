#include "support/backend/Accounts.h"

#include "support/StandInBackend.h"

#include <QCryptographicHash>

namespace lumvane::test::backend {
namespace {

constexpr int tokenLifetime = 3600; // seconds

QByteArray sha256(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
}

template <typename Value>
Value spend(std::map<std::string, Value>& table, const std::string& key, const char* refusal)
{
    auto entry = table.extract(key);
    if (!entry)
        throw Refusal{400, refusal};
    return entry.mapped();
}

} // namespace

Json Accounts::grant(const std::string& type, const Json& body)
{
    if (type == "refresh_token")
        return issue(spend(m_refreshTokens, body.at("refresh_token"), "Invalid Refresh Token"));

    if (type == "password") {
        if (body.at("email") != StandInBackend::email || body.at("password") != StandInBackend::password)
            throw Refusal{400, "Invalid login credentials"};
    } else if (type == "pkce") {
        redeem(body.at("auth_code"), body.at("code_verifier"));
    } else if (type == "id_token") {
        if (spend(m_idTokens, body.at("id_token"), "Bad ID token") != sha256(body.at("nonce")).toHex().toStdString())
            throw Refusal{400, "Nonces mismatch"};
    } else {
        throw Refusal{400, "Unsupported grant type"};
    }
    Json reply = issue(newId());
    reply["user"] = {{"email", StandInBackend::email}};
    return reply;
}

void Accounts::logout(const std::string& accessToken)
{
    requireBearer(accessToken);
    const auto ofThisLogin = [login = m_accessTokens.at(accessToken)](const auto& token) {
        return token.second == login;
    };
    std::erase_if(m_accessTokens, ofThisLogin);
    std::erase_if(m_refreshTokens, ofThisLogin);
}

void Accounts::requireBearer(const std::string& accessToken) const
{
    if (!m_accessTokens.contains(accessToken))
        throw Refusal{401, "JWT expired"};
}

std::string Accounts::authorize(const Query& query)
{
    if (query.at("provider") != "google" || query.at("code_challenge_method") != "s256")
        throw Refusal{400, "Unsupported sign-in"};
    const std::string code = newId();
    m_codes[code] = {query.at("code_challenge"), {}};
    return query.at("redirect_to") + "?code=" + code;
}

std::string Accounts::googleAuthorize(const Query& query)
{
    if (query.at("response_type") != "code" || query.at("code_challenge_method") != "S256")
        throw Refusal{400, "invalid_request"};
    const std::string code = newId();
    m_codes["4+" + code] = {query.at("code_challenge"), query.at("nonce")};
    return query.at("redirect_uri") + "?state=" + query.at("state") + "&code=4%2B" + code;
}

Json Accounts::googleToken(const Query& form)
{
    const std::string token = "id-" + newId();
    m_idTokens[token] = redeem(form.at("code"), form.at("code_verifier")).hashedNonce;
    return {{"id_token", token}};
}

Json Accounts::issue(const std::string& login)
{
    const std::string access = "access-" + newId();
    const std::string refresh = "refresh-" + newId();
    m_accessTokens[access] = login;
    m_refreshTokens[refresh] = login;
    return {{"access_token", access}, {"refresh_token", refresh}, {"expires_in", tokenLifetime}};
}

Accounts::Authorization Accounts::redeem(const std::string& code, const std::string& verifier)
{
    const Authorization authorization = spend(m_codes, code, "Invalid authorization code");
    const QByteArray challenge =
        sha256(verifier).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (challenge.toStdString() != authorization.challenge)
        throw Refusal{400, "Code challenge does not match the verifier"};
    return authorization;
}

} // namespace lumvane::test::backend
