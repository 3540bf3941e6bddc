/*
 * Holds one sign-in in memory, mirrors it to the Keychain and puts its access token on calls to
 * the backend and the site. Signed-in calls wait until the stored sign-in has been read, then take
 * a session from validSession, which renews a stale token through one shared Deferred. A change of
 * sign-in goes through store, which drops the work under way in m_signIn and turns away those who
 * wait on its renewal. A session counts only while it was issued by the configured address, which
 * is checked again after waits because it can change meanwhile.
 */
#include "core/cloud/SupabaseClient.h"

#include "base/Strings.h"
#include "base/Url.h"
#include "core/cloud/CloudLog.h"
#include "core/cloud/Config.h"
#include "core/cloud/GoogleSignIn.h"
#include "core/cloud/WebAuth.h"
#include "platform/Keychain.h"

namespace lumvane::cloud {
namespace {

constexpr char keychainService[] = "ai.lumvane.desktop.session";
constexpr char keychainAccount[] = "session";
// Saving and loading must use the same form, or a stored session no longer reads.
constexpr Json::Style keychainForm{.dates = Json::Style::Dates::secondsSince2001};

// The auth endpoint's reply, read by its keys as they are written: it is no record of the shared decoder.
struct TokenResponse {
    struct User {
        std::optional<QString> email;
        LUMVANE_FIELDS(email)
    };

    QString access_token;
    QString refresh_token;
    // Seconds from now, not a point in time; token() adds them to the clock.
    double expires_in = 0;
    std::optional<User> user;
    LUMVANE_FIELDS(access_token, refresh_token, expires_in, user)
};

APIError signedOut()
{
    return {401, "Signed out."};
}

// Adds no credentials: calls to the site start from this and so carry no apikey.
Http::Request post(const QUrl& url, const QJsonObject& body)
{
    return {.url = url,
            .method = "POST",
            .headers = {{"Content-Type", "application/json"}},
            .body = Json::compact(body),
            .timeout = 20s};
}

bool issuedHere(const Session& session)
{
    return session.issuedBy(Config::supabaseURL());
}

Http::Request postToBackend(const QString& path, const QJsonObject& body)
{
    Http::Request request = post(SupabaseClient::backendURL(path), body);
    request.headers["apikey"] = Config::publishableKey().toUtf8();
    return request;
}

// Works on a copy, so the caller's request stays without a token and can be authorized again with
// a renewed one.
Http::Request authorized(Http::Request request, const Session& session)
{
    request.headers["Authorization"] = "Bearer " + session.accessToken.toUtf8();
    return request;
}

// Keeps the reply's status in the error, which renew needs to tell a refused token from other
// failures.
QByteArray accepted(const Http::Response& response)
{
    if (!response.ok())
        throw APIError::fromReply(response.status, response.body);
    return response.body;
}

// Has its own copy of the session, since m_session may be replaced while the request is under way.
Task<> logout(Session session)
{
    co_await Http::send(authorized(postToBackend("auth/v1/logout", {}), session));
}

} // namespace

SupabaseClient::SupabaseClient(Clock clock)
    : m_clock(std::move(clock))
{
    // With no backend there is nothing to restore, yet restored() must still end, or those who
    // wait for it would hang.
    if (Config::supabaseURL().isEmpty())
        m_restored.resolve();
    else
        launch(restore());
}

SupabaseClient& SupabaseClient::shared()
{
    // Never deleted, so no destructor runs at exit while tasks may still use the client.
    static auto* const client = new SupabaseClient;
    return *client;
}

QUrl SupabaseClient::backendURL(const QString& path)
{
    const QUrl backend = Config::supabaseURL();
    if (backend.isEmpty())
        throw APIError(0, "No backend is set up for this copy of Lumvane.");
    return Url::appending(backend, path);
}

// The user reads the decoder's own sentence.
void SupabaseClient::noteUnreadable(const Json::DecodingError& error)
{
    // Logs only where the reply failed to read, not its content, which may hold tokens.
    qCDebug(cloudLog).noquote() << "Service: refused a reply that doesn't read, at"
                                << Strings::nonEmpty(error.path).value_or("its root");
}

Task<> SupabaseClient::restore()
{
    // Runs in m_signIn so that a store() made during the read drops it; the older item would
    // otherwise replace the new sign-in.
    m_session = co_await m_signIn(storedSession());
    m_restored.resolve();
}

std::optional<Session> SupabaseClient::currentSession() const
{
    // Only hides a session of another address; heldHere is what clears it.
    return m_session && issuedHere(*m_session) ? m_session : std::nullopt;
}

// When the backend's address changes, the sign-in of the old one ends here without a word to either: its item stays
// in the Keychain for when the address comes back.
bool SupabaseClient::heldHere()
{
    if (m_session && !issuedHere(*m_session)) {
        m_signIn.restart();
        m_session.reset();
        if (const auto renewal = std::exchange(m_renewal, {}))
            renewal->reject(signedOut());
    }
    return m_session.has_value();
}

void SupabaseClient::store(std::optional<Session> session)
{
    // Whatever is under way for the earlier sign-in must not bring it back.
    m_signIn.restart();
    keep(std::move(session));
    if (const auto renewal = std::exchange(m_renewal, {}))
        renewal->reject(signedOut());
    // The restart above may have dropped restore() before it could resolve this.
    m_restored.resolve();
}

// Without a Keychain the sign-in lasts until the application quits.
void SupabaseClient::keep(std::optional<Session> session)
{
    m_session = std::move(session);
    auto write = m_session
        ? Keychain::save(keychainService, keychainAccount, Json::compact(Json::encode(*m_session, keychainForm)))
        : Keychain::remove(keychainService, keychainAccount);
    // After a failed write the Keychain still holds the earlier item. The flag makes storedSession
    // ignore it until a later write succeeds, so a spent token or an ended sign-in isn't picked up
    // again.
    m_scope.run(attempt(std::move(write)), [this](bool written) { m_keychainIsBehind = !written; });
}

Task<std::optional<Session>> SupabaseClient::storedSession() const
{
    const auto item = co_await m_scope(attempt(Keychain::load(keychainService, keychainAccount)));
    // The flag is read after the wait, so a write that failed in the meantime counts. A failed
    // load and a missing item both come out as no session.
    if (m_keychainIsBehind || !item || !*item)
        co_return std::nullopt;
    auto session = Json::tryRead<Session>(**item, keychainForm);
    if (!session)
        qCDebug(cloudLog) << "Stored session: skipped a keychain item that doesn't read";
    if (session && !issuedHere(*session))
        co_return std::nullopt;
    co_return session;
}

Task<Session> SupabaseClient::validSession(bool forceRefresh)
{
    co_await m_scope(restored());
    if (!heldHere())
        throw signedOut();
    if (!forceRefresh && m_session->fresh(m_clock()))
        co_return Session(*m_session);
    // Joins the refresh under way, whether or not either caller asked for force.
    if (m_renewal)
        co_return co_await m_renewal->wait();

    // Nothing is awaited between the check above and the assignment, so a second caller finds this
    // renewal. It is set before the launch because shareRenewal clears it on ending; set
    // afterwards, a settled renewal could stay behind.
    const Deferred<Session> renewal;
    m_renewal = renewal;
    launch(shareRenewal(renewal, forceRefresh));
    co_return co_await renewal.wait();
}

Task<> SupabaseClient::shareRenewal(Deferred<Session> outcome, bool force)
{
    try {
        const Session session = co_await renew(force);
        // Cleared before the waiters are told, so that one who asks again starts a new refresh and
        // doesn't join the finished one.
        m_renewal.reset();
        outcome.resolve(session);
    } catch (const Cancelled&) {
        // When m_signIn is restarted, store or heldHere empties m_renewal itself. It may already
        // belong to a newer sign-in, so it is left alone here.
        outcome.reject(Cancelled());
    } catch (const std::exception&) {
        m_renewal.reset();
        outcome.reject(std::current_exception());
    }
}

// Refresh tokens work once, and another copy of the application may have spent ours: its successor is then in the
// Keychain.
Task<Session> SupabaseClient::renew(bool force)
{
    auto stored = co_await m_signIn(storedSession());
    // A different refresh token means that another copy has renewed. Its session is taken over,
    // and with `force` it is renewed once more from its own token.
    if (stored && stored->refreshToken != m_session->refreshToken) {
        m_session = stored;
        if (!force && stored->fresh(m_clock()))
            co_return *stored;
    }

    // The address may have changed while the Keychain answered.
    if (!issuedHere(*m_session))
        throw signedOut();
    // Kept apart from m_session, to tell after a refusal whether the Keychain has moved on from
    // the token that was sent.
    const QString spent = m_session->refreshToken;
    QString refusal;
    try {
        keep(co_await m_signIn(token("refresh_token", {{"refresh_token", spent}})));
        co_return Session(*m_session);
    } catch (const APIError& error) {
        // Only 400 and 401 count as a refusal of the token. After a 503, say, the session is kept
        // and a later call can try again.
        if (error.status != 400 && error.status != 401)
            throw;
        // A handler can't contain co_await, so the message is carried out and the Keychain is read
        // after it.
        refusal = error.message;
    }

    // Another copy may have won the race: we send A, it has already traded A for B, and ours is
    // refused. If B is in the Keychain by now and hasn't expired, it is used instead of ending the
    // sign-in.
    stored = co_await m_signIn(storedSession());
    if (stored && stored->refreshToken != spent && stored->expiresAt > m_clock()) {
        m_session = stored;
        co_return *stored;
    }
    qCCritical(signinLog).noquote() << "Session refresh refused:" << refusal;
    // Not store(), which would reject the renewal with the plain signed-out error before the
    // waiters could get the message below.
    keep(std::nullopt);
    throw APIError(401, "Your session ended. Sign in again.");
}

Task<Session> SupabaseClient::token(QString grant, QJsonObject body)
{
    // Read before the request, so the session is tied to the backend that was asked even if the
    // address changes before the reply.
    const QString issuer = Config::supabaseURL().toString();
    Http::Request request = postToBackend("auth/v1/token", body);
    request.url = Url::withQuery(request.url, {{"grant_type", grant}});
    const auto reply = decode<TokenResponse>(accepted(co_await Http::send(request, m_scope.token())), {});

    // The expiry counts from the reply's arrival: 3600 seconds received at 12:00 give 13:00 by
    // m_clock.
    Session session{.accessToken = reply.access_token,
                    .refreshToken = reply.refresh_token,
                    .expiresAt = Dates::fromSeconds(Dates::seconds(m_clock()) + reply.expires_in),
                    .backendURL = issuer};
    // A reply that names no email keeps the one already held.
    if (reply.user && reply.user->email)
        session.email = reply.user->email;
    else if (m_session)
        session.email = m_session->email;
    co_return session;
}

Task<Session> SupabaseClient::signInWithPassword(QString email, QString password)
{
    // The held sign-in changes only after this succeeds, so a wrong password leaves an earlier one
    // in place.
    const Session session = co_await token("password", {{"email", email}, {"password", password}});
    store(session);
    co_return session;
}

Task<Session> SupabaseClient::signInWithGoogle()
{
    const QString clientID = Config::googleClientID();
    // Without a backend address the other way is chosen on purpose of its check: backendURL then
    // throws before GoogleSignIn is called.
    const bool direct = !clientID.isEmpty() && !Config::isLocalStack() && !Config::supabaseURL().isEmpty();
    const auto grant = co_await m_scope(direct ? GoogleSignIn::direct(clientID)
                                               : GoogleSignIn::viaBackend(backendURL("auth/v1/authorize")));
    const Session session = co_await token(grant.type, grant.body);
    store(session);
    if (direct)
        qCInfo(signinLog) << "Signed in";
    co_return session;
}

Task<> SupabaseClient::signOut()
{
    // A failed logout call is swallowed, so the sign-in also ends here when offline. With nothing
    // held, store still removes the Keychain item and drops a restore that is still reading.
    if (heldHere())
        co_await attempt(logout(*m_session));
    store(std::nullopt);
}

Task<QByteArray> SupabaseClient::rpcData(QString name, QJsonObject parameters, CancelToken token)
{
    co_return co_await send(postToBackend("rest/v1/rpc/" + name, parameters), Access::signedIn, std::move(token));
}

Task<QByteArray> SupabaseClient::siteData(QString path, QJsonObject body, Access access)
{
    const QUrl site = Config::siteURL();
    if (site.isEmpty())
        throw APIError(0, "No site is set up for this copy of Lumvane.");
    co_return co_await send(post(Url::appending(site, path), body), access);
}

// Qt itself sends a request again when its connection drops before the reply, so only a stale token is retried here.
Task<QByteArray> SupabaseClient::send(Http::Request request, Access access, CancelToken token)
{
    QObject call; // for as long as the call lasts
    const CancelToken alive = CancelToken::either(m_scope.token(), token, &call);
    co_await m_scope(restored());
    // Access::anyone goes without a token only when signed out; a held session is sent along as
    // usual.
    if (access == Access::anyone && !heldHere())
        co_return accepted(co_await Http::send(request, alive));

    auto response = co_await Http::send(authorized(request, co_await validSession()), alive);
    // A 401 can come for a token that still looked fresh, so one forced refresh follows. A second
    // 401 falls through to accepted() and is thrown.
    if (response.status == 401)
        response = co_await Http::send(authorized(request, co_await validSession(true)), alive);
    co_return accepted(response);
}

} // namespace lumvane::cloud
