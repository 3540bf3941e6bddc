#pragma once

#include "base/Dates.h"
#include "base/Deferred.h"
#include "base/Http.h"
#include "base/TaskScope.h"
#include "core/cloud/APIError.h"
#include "core/cloud/Session.h"

namespace lumvane::cloud {

// The client of the hosted backend and of the site's API. It holds the sign-in, keeps it in the Keychain and renews
// its token. A call fails with an APIError when it is refused, and with another Failure when there is no usable reply.
class SupabaseClient {
public:
    enum class Access { signedIn, anyone };

    explicit SupabaseClient(Clock clock = Dates::now);
    static SupabaseClient& shared();

    // Ends once the sign-in of an earlier run, if any, has been read from the Keychain.
    Task<> restored() const { return m_restored.wait(); }
    std::optional<Session> currentSession() const;
    void store(std::optional<Session> session);

    // A session whose token is still good. However many callers wait, there is one refresh at a time.
    Task<Session> validSession(bool forceRefresh = false);

    Task<Session> token(QString grant, QJsonObject body); // stores nothing
    Task<Session> signInWithPassword(QString email, QString password);
    Task<Session> signInWithGoogle();

    // Tells the backend, then forgets the sign-in here and in the Keychain. Never fails.
    Task<> signOut();

    // Cancelling `token` ends the call, as the end of the client does.
    Task<QByteArray> rpcData(QString name, QJsonObject parameters = {}, CancelToken token = {});

    template <typename Reply>
    Task<Reply> rpc(QString name, QJsonObject parameters = {}, CancelToken token = {})
    {
        const QByteArray body = co_await rpcData(std::move(name), std::move(parameters), std::move(token));
        co_return decode<Reply>(body.isEmpty() ? "null" : body);
    }

    template <typename Reply>
    Task<Reply> site(QString path, QJsonObject body, Access access = Access::signedIn)
    {
        co_return decode<Reply>(co_await siteData(std::move(path), std::move(body), access));
    }

    // Fails when no backend is set up.
    static QUrl backendURL(const QString& path);

    // How every reply is read: snake_case keys, internet dates.
    static constexpr Json::Style decoder{.keys = Json::Style::Keys::snakeCase, .dates = Json::Style::Dates::internet};

private:
    template <typename Reply>
    static Reply decode(const QByteArray& body, Json::Style style = decoder)
    {
        try {
            return Json::read<Reply>(body, style);
        } catch (const Json::DecodingError& error) {
            noteUnreadable(error);
            throw;
        }
    }

    static void noteUnreadable(const Json::DecodingError& error);

    Task<> restore();
    bool heldHere();
    void keep(std::optional<Session> session);
    Task<std::optional<Session>> storedSession() const;
    Task<> shareRenewal(Deferred<Session> outcome, bool force);
    Task<Session> renew(bool force);
    Task<QByteArray> siteData(QString path, QJsonObject body, Access access);
    Task<QByteArray> send(Http::Request request, Access access, CancelToken token = {});

    Clock m_clock;
    std::optional<Session> m_session;
    Deferred<> m_restored;
    std::optional<Deferred<Session>> m_renewal;
    bool m_keychainIsBehind = false; // the last write failed
    TaskScope m_signIn; // work for the present sign-in, dropped when that ends
    TaskScope m_scope;
};

} // namespace lumvane::cloud
