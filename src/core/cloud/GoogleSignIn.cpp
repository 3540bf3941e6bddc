/*
 * Takes the user through the browser to Google and returns a Grant for the backend. Both ways make
 * a fresh verifier, send only its hash in the browser address and wait for the callback. The
 * direct way then checks the callback's state and trades the code for an ID token itself, while
 * the other puts the code and the verifier into the grant.
 */
#include "core/cloud/GoogleSignIn.h"

#include "base/Http.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "base/Url.h"
#include "core/cloud/APIError.h"
#include "core/cloud/CloudLog.h"
#include "core/cloud/Config.h"
#include "core/cloud/WebAuth.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace lumvane::cloud::GoogleSignIn {
namespace {

// 48 bytes make 64 characters in Base64, within the 43 to 128 that PKCE allows for a verifier.
constexpr int verifierBytes = 48;
constexpr int stateBytes = 24;

QString urlSafe(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray sha256(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// Stands for a refusal by the user, a callback with the wrong state and one without a code alike.
APIError cancelled()
{
    return {400, "Sign-in was cancelled."};
}

// An empty code is a code too, which the token endpoint refuses.
QString codeIn(const QUrl& callback)
{
    const auto code = Url::queryValue(callback, "code");
    if (!code)
        throw cancelled();
    return *code;
}

// The parameters are taken by value because they must last across the co_await.
Task<QString> redeem(QUrl endpoint, Url::Query form)
{
    const auto response = co_await Http::send({
        .url = endpoint,
        .method = "POST",
        .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
        .body = Url::encode(form),
    });
    // A body that isn't a JSON object is read as an empty one, so it ends in the same error as a
    // missing token.
    const auto idToken = Json::string(Json::parseObject(response.body).value_or(QJsonObject()).value("id_token"));
    if (response.status != 200 || !idToken) {
        qCCritical(signinLog) << "Google refused the sign-in code: status" << response.status;
        throw APIError(400, "Google sign-in didn't finish. Try again.");
    }
    co_return *idToken;
}

} // namespace

QString randomURLSafe(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    // Each byte is overwritten here, which is why the array may start uninitialized. The cast
    // keeps the low 8 bits of each random number.
    for (char& byte : random)
        byte = char(QRandomGenerator::system()->generate());
    return urlSafe(random);
}

Task<Grant> direct(QString clientID, Endpoints endpoints)
{
    const QString scheme = Config::googleScheme(clientID);
    const QString redirect = scheme + ":/oauth2redirect";
    const QString verifier = randomURLSafe(verifierBytes);
    const QString state = randomURLSafe(stateBytes);
    const QString nonce = randomURLSafe(stateBytes);
    // Google gets the hex SHA-256 of the nonce, while the grant below carries the nonce itself, so
    // whoever holds both the token and the grant can compare them. The redirect address must be
    // the same here and in the token request.
    const Url::Query query{
        {"client_id", clientID},
        {"redirect_uri", redirect},
        {"response_type", "code"},
        {"scope", "openid email profile"},
        {"code_challenge", urlSafe(sha256(verifier))},
        {"code_challenge_method", "S256"},
        {"state", state},
        {"nonce", QString::fromLatin1(sha256(nonce).toHex())},
        {"prompt", "select_account"},
    };

    const QUrl callback = co_await WebAuth::start(Url::withQuery(endpoints.authorization, query), scheme, state);
    // An error is looked for before the state and the code, since a callback that reports one
    // needn't carry a code.
    if (const auto error = Url::queryValue(callback, "error"))
        throw *error == "access_denied" ? cancelled() : APIError(400, "Google sign-in failed (" + *error + ").");
    // A missing state differs from the expected one too, so it also ends the sign-in before the
    // code is redeemed.
    if (Url::queryValue(callback, "state") != state)
        throw cancelled();

    const Url::Query form{
        {"code", codeIn(callback)},           {"client_id", clientID},     {"redirect_uri", redirect},
        {"grant_type", "authorization_code"}, {"code_verifier", verifier},
    };
    const QString idToken = co_await redeem(endpoints.token, form);
    co_return Grant{"id_token", {{"provider", "google"}, {"id_token", idToken}, {"nonce", nonce}}};
}

Task<Grant> viaBackend(QUrl authorizePage)
{
    const QString verifier = randomURLSafe(verifierBytes);
    const Url::Query query{
        {"provider", "google"},
        {"redirect_to", QString(Config::appScheme) + "://auth-callback"},
        {"code_challenge", urlSafe(sha256(verifier))},
        {"code_challenge_method", "s256"},
    };

    const QUrl callback = co_await WebAuth::start(Url::withQuery(authorizePage, query), Config::appScheme);
    // A failure without words would tell the user nothing: an empty description counts as none.
    if (const auto description = Strings::nonEmpty(Url::formValue(callback, "error_description")))
        throw APIError(400, *description);
    // The code is bound to the challenge sent above, so it is of use only together with this
    // verifier.
    co_return Grant{"pkce", {{"auth_code", codeIn(callback)}, {"code_verifier", verifier}}};
}

} // namespace lumvane::cloud::GoogleSignIn
