#include "core/cloud/SupabaseClient.h"

#include "base/Files.h"
#include "base/Settings.h"
#include "base/Subprocess.h"
#include "base/Url.h"
#include "core/cloud/APIKeys.h"
#include "core/cloud/Config.h"
#include "core/cloud/GoogleSignIn.h"
#include "core/cloud/WebAuth.h"
#include "platform/Keychain.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"
#include "support/Test.h"

#include <QDirIterator>
#include <QTcpServer>
#include <QTcpSocket>

namespace lumvane::test {
namespace {

using namespace cloud;
using Access = SupabaseClient::Access;

// Must equal the service name the client itself uses, because tests plant and read the "session"
// item directly under it.
constexpr char sessionService[] = "ai.lumvane.desktop.session";

struct BackendClient : testing::Test {
    StandInBackend backend;
    // Each client made by restarted() reads this field through its clock, so assigning it moves
    // time for all of them at once, and no test has to wait for a token to expire.
    QDateTime now = Dates::now();
    std::unique_ptr<SupabaseClient> client;

    BackendClient() { backend.use(); }
    // The client is created here and not in the constructor because GoogleTest calls SetUp after
    // the derived constructors. A derived fixture can thus start its keyring before the first
    // client looks for a stored session.
    void SetUp() override { client = restarted(); }

    // Awaits restored() so that the stored session, if there is one, has been read before a test
    // looks at currentSession(). The clock captures this, so the client must not outlive the
    // fixture.
    std::unique_ptr<SupabaseClient> restarted()
    {
        auto fresh = std::make_unique<SupabaseClient>([this] { return now; });
        await(fresh->restored());
        return fresh;
    }

    Session signIn() { return await(client->signInWithPassword(StandInBackend::email, StandInBackend::password)); }
    // Counts back from the expiry: leaveSeconds(60) puts the clock 60 seconds before expiresAt. It
    // needs a signed-in client, since the session is dereferenced unchecked.
    void leaveSeconds(int seconds) { now = client->currentSession()->expiresAt.addSecs(-seconds); }
    Task<QByteArray> call() { return client->rpcData("my_workspaces"); }
};

struct BackendClientWithKeyring : BackendClient {
    PrivateBus bus;

    // Runs after the base constructor and before SetUp, so the first client already finds the
    // keyring.
    BackendClientWithKeyring() { bus.startKeyring(); }
};

TEST(BackendConfig, WithoutAServiceEveryCallIsRefusedOnTheSpot)
{
    settings().supabaseURL.setValue("not an address");
    EXPECT_FALSE(Config::isLocalStack());
    StandInBrowser browser;
    SupabaseClient client;
    EXPECT_EQ(failureOf(client.signInWithPassword("a", "b")), "No backend is set up for this copy of Lumvane.");
    EXPECT_EQ(failureOf(client.signInWithGoogle()), "No backend is set up for this copy of Lumvane.");
    // The refusal has to come before the browser is opened, or the user would be sent to a page
    // that can't lead back.
    EXPECT_TRUE(browser.opened.isEmpty());
    // Access::anyone rules out the missing session as the reason for the refusal. Status 0 shows
    // that no HTTP reply stands behind the error.
    EXPECT_THAT([&] { await(client.site<QJsonObject>("api/bugs", {}, Access::anyone)); },
                testing::Throws<APIError>(
                    testing::AllOf(testing::Field(&APIError::status, 0),
                                   testing::Field(&APIError::message, "No site is set up for this copy of Lumvane."))));

    // An address without a scheme is an address all the same, and no request can go there.
    settings().supabaseURL.setValue("localhost:54321");
    EXPECT_TRUE(Config::isLocalStack());
    EXPECT_EQ(failureOf(SupabaseClient().signInWithPassword("a", "b")), "The address isn't a web address.");
    // An empty preference counts as none, so the address falls back to the production one.
    settings().supabaseURL.setValue("");
    EXPECT_EQ(Config::supabaseURL(), Config::productionSupabaseURL());

    // Against a backend built in, any other text is another backend, and one that isn't an address is none.
    const QString builtIn = "https://backend.example.com";
    // The comparison goes by the exact text. A capital in the host or a trailing slash already
    // makes it another backend, although such an address leads to the same server.
    const std::pair<std::optional<QString>, bool> overrides[]{
        {std::nullopt, false},
        {"", false},
        {"not an address", false},
        {builtIn, false},
        {"https://Backend.example.com", true},
        {"https://backend.example.com/", true},
        {"http://localhost:54321", true},
    };
    for (const auto& [preference, local] : overrides)
        EXPECT_EQ(Config::isLocalStack(preference, builtIn), local) << preference.value_or("(none)");

    // The site address ends in a slash and the result still has a single one before "sprites".
    settings().siteURL.setValue("https://example.com/");
    EXPECT_EQ(Config::spriteURL("abc", "claude_code", 192),
              QUrl("https://example.com/sprites/abc.png?runtime=claude_code&size=192"));
    // The name has to stay one path segment: its slash becomes %2F, so ".." can't climb out of
    // sprites/, and the "%" of a literal "%2F" is itself encoded, giving %252F. The encoded bytes
    // are compared because a decoded form could hide the difference.
    EXPECT_EQ(Config::spriteURL("../api\\x?y#%2F", "other", 96).toEncoded(),
              "https://example.com/sprites/..%2Fapi%5Cx%3Fy%23%252F.png?runtime=other&size=96");
    // Of these marks only ";" is escaped; the others stay as they are.
    EXPECT_EQ(Config::spriteURL("a+b@c:d=e,f!g$h&i'j(k)l*m;n", "other", 96).toEncoded(),
              "https://example.com/sprites/a+b@c:d=e,f!g$h&i'j(k)l*m%3Bn.png?runtime=other&size=96");
}

TEST(APIError, TakesItsSentenceFromTheFirstKeyPresent)
{
    // The order of the keys is the reader's and not the body's: "msg" wins although "error" is
    // written first. A key that is present but holds no string ends the search, so {"message": 7}
    // gives the general sentence and "error" is not consulted. A body that isn't JSON gives that
    // sentence too.
    const std::pair<const char*, const char*> cases[]{
        {R"({"error": "last", "msg": "first"})", "first"},
        {R"({"message": 7, "error": "ignored"})", "Request failed (502)."},
        {"<html>", "Request failed (502)."},
    };
    for (const auto& [body, message] : cases)
        EXPECT_EQ(APIError::fromReply(502, body).message, message);
}

TEST_F(BackendClient, TenCallsWithAnExpiringTokenShareOneRefresh)
{
    signIn();
    // The limit lies between 61 and 60 seconds: with 61 left the token is used as it is, with 60
    // it is refreshed first.
    leaveSeconds(61);
    await(call());
    EXPECT_EQ(backend.count("refresh_token"), 0);

    leaveSeconds(60);
    // All ten calls are started before the first is awaited, so they overlap and have to share the
    // refresh already under way.
    std::vector<Task<QByteArray>> calls;
    std::generate_n(std::back_inserter(calls), 10, [&] { return call(); });
    for (auto& each : calls)
        EXPECT_EQ(failureOf(std::move(each)), "");
    EXPECT_EQ(backend.count("refresh_token"), 1);
    // The last call must carry the new token, which shows that the waiting calls read the session
    // after the refresh and did not keep the old one.
    EXPECT_EQ(backend.requests("my_workspaces").last().headers["authorization"],
              "Bearer " + client->currentSession()->accessToken);
    EXPECT_EQ(client->currentSession()->email, StandInBackend::email);
}

TEST_F(BackendClient, ReadsATokenReplyByItsKeysAsWritten)
{
    // These camel-case keys are the ones the keyring item uses. A token reply has snake-case keys,
    // and the two forms must not be mixed up.
    backend.answer("password", 200, R"({"accessToken": "a", "refreshToken": "r", "expiresIn": 60})");
    // The decoder's own sentence says what it missed.
    EXPECT_EQ(failureOf(client->signInWithPassword("a", "b")), R"(The field "access_token" is missing.)");
    EXPECT_FALSE(client->currentSession());

    backend.answer("password", 200,
                   R"({"access_token": "a", "refresh_token": "r", "expires_in": 90.5, "user": {"email": "b@c"}})");
    const Session session = await(client->signInWithPassword("a", "b"));
    EXPECT_EQ(session.accessToken, "a");
    EXPECT_EQ(session.email, "b@c");
    // The fraction counts: 90.5 seconds become 90,500 milliseconds. The comparison can be exact
    // because the test's clock stands still.
    EXPECT_EQ(session.expiresAt, now.addMSecs(90'500));
}

TEST_F(BackendClient, OnlyARefusedRefreshSignsOut)
{
    const Session session = signIn();
    leaveSeconds(0);
    // A 500 says nothing about the refresh token, so the call fails but the session stays and a
    // later call can try again.
    backend.answer("refresh_token", 500, "");
    EXPECT_EQ(failureOf(call()), "Request failed (500).");
    EXPECT_EQ(client->currentSession(), session);

    backend.revokeRefreshTokens();
    // The call that meets the refusal reports the ended session. The next one finds no session
    // left and is refused as signed out.
    EXPECT_EQ(failureOf(call()), "Your session ended. Sign in again.");
    EXPECT_EQ(failureOf(call()), "Signed out.");
    // The refresh comes before the call itself, so none of the three calls got as far as the
    // backend's function.
    EXPECT_EQ(backend.count("my_workspaces"), 0);
}

TEST_F(BackendClient, RepeatsOnlyAFirst401)
{
    signIn();
    // By the client's clock the token is still good, so no early refresh happens. The backend's
    // 401 triggers one, and the repeated request makes the count 2.
    backend.expireAccessTokens();
    EXPECT_EQ(failureOf(call()), "");
    EXPECT_EQ(backend.count("my_workspaces"), 2);

    // The queued replies are taken in order. The first call uses up both 401s and reports the
    // second, whose invalid_token header earns no further try; the next call gets the 403 and is
    // not repeated. That is 2 + 2 + 1 = 5 requests.
    backend.answer("my_workspaces", 401, R"({"message": "First."})");
    backend.answer("my_workspaces", 401, R"({"message": "Second."})",
                   {{"WWW-Authenticate", R"(Bearer error="invalid_token")"}});
    backend.answer("my_workspaces", 403, R"({"message": "Forbidden."})");
    EXPECT_EQ(failureOf(call()), "Second.");
    EXPECT_EQ(failureOf(call()), "Forbidden.");
    EXPECT_EQ(backend.count("my_workspaces"), 5);
}

TEST_F(BackendClient, SendsTheSiteATokenOnlyWhenThereIsOne)
{
    const auto report = [&] { return client->site<QJsonObject>("api/bugs", {}, Access::anyone); };
    // Without Access::anyone a call needs a session and fails before anything is sent, which is
    // why the total below is 1 and not 2.
    EXPECT_EQ(failureOf(client->site<QJsonObject>("api/app/next-prompt", {})), "Signed out.");
    // No token was sent with this request, so there is nothing to refresh and the 401 is final.
    backend.answer("api/bugs", 401, "{}");
    EXPECT_EQ(failureOf(report()), "Request failed (401).");
    EXPECT_EQ(backend.total(), 1);
    EXPECT_FALSE(backend.requests("api/bugs").last().headers.contains("authorization"));

    signIn();
    backend.expireAccessTokens();
    EXPECT_TRUE(await(report()).value("ok").toBool());
    // With a session whose token has expired, the report must still go out under a token and not
    // fall back to an anonymous request.
    EXPECT_TRUE(backend.requests("api/bugs").last().headers.contains("authorization"));

    // An empty body is an error even where the result is optional; it is not read as an empty
    // value.
    backend.answer("api/bugs", 200, "");
    EXPECT_EQ(failureOf(client->site<std::optional<QJsonObject>>("api/bugs", {})), "The data is not JSON.");
}

TEST_F(BackendClient, TheTokenFollowsNoRedirectToAnotherOrigin)
{
    signIn();
    // Never put in use, so a request could reach it only by following the redirect. The total of 0
    // proves more than the failure, which by itself could come from the other server refusing the
    // call.
    const StandInBackend elsewhere;
    backend.answer("my_workspaces", 307, "", {{"Location", elsewhere.url().toString() + "/x"}});
    EXPECT_NE(failureOf(call()), "");
    EXPECT_EQ(elsewhere.total(), 0);
}

TEST_F(BackendClient, ATimeOutIsAFailureAndNotACancellation)
{
    // The backend keeps requests to this path unanswered, so only the timeout or the cancel can
    // end them.
    backend.hold("slow");
    Http::Request request{.url = Url::appending(backend.url(), "slow")};
    const CancelToken token;
    // Still pending when the second request times out. Cancelling its token must then throw
    // Cancelled, which callers can tell apart from a failure with a sentence.
    auto cancelled = Http::send(request, token);
    request.timeout = 50ms;
    EXPECT_EQ(failureOf(Http::send(request)), "The request timed out.");
    token.cancel();
    EXPECT_THROW(await(std::move(cancelled)), Cancelled);
}

TEST_F(BackendClient, SendsAgainOnlyWhenTheConnectionDropsBeforeTheReply)
{
    // One entry for each connection. The first closes without a byte, so the client sends again
    // and gets the complete "[]". The third promises 9 bytes and delivers 2: a reply has begun, so
    // that call fails.
    QByteArrayList replies{"", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]",
                           "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n[]"};
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&replies, socket] {
            // Headers and body may arrive in separate reads. The "{}" that ends the request is
            // awaited, because closing sooner would cut the client off while it is still sending.
            if (!socket->readAll().endsWith("{}"))
                return;
            socket->write(replies.isEmpty() ? QByteArray() : replies.takeFirst());
            socket->disconnectFromHost();
        });
    });
    settings().supabaseURL.setValue("http://127.0.0.1:" + QString::number(server.serverPort()));
    // The session has to name this server as its backend, or the client would not count it as its
    // own. With a day left, no refresh comes in between and uses up one of the scripted replies.
    client->store(Session{"a", "r", now.addDays(1), {}, Config::supabaseURL().toString()});
    EXPECT_EQ(await(call()), "[]");
    EXPECT_EQ(failureOf(call()), "The network connection was lost.");
    EXPECT_TRUE(client->currentSession());
}

TEST_F(BackendClientWithKeyring, ASignInSurvivesARestartAndIsInNoFile)
{
    const Session session = signIn();
    EXPECT_EQ(restarted()->currentSession(), session);
    // Searches from the folder above the test's home, hidden files included, for the refresh token
    // in plain text.
    for (QDirIterator file(inHome(".."), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); file.hasNext();)
        EXPECT_FALSE(Files::read(file.next()).value_or("").contains(session.refreshToken.toUtf8())) << file.filePath();

    // Holding the logout makes the state in the middle of signing out visible: the session may go
    // only once the backend has answered.
    backend.hold("auth/v1/logout");
    auto signingOut = client->signOut();
    ASSERT_TRUE(waitUntil([&] { return backend.count("auth/v1/logout") == 1; }));
    EXPECT_EQ(client->currentSession(), session); // until the backend has been told
    backend.release("auth/v1/logout");
    await(std::move(signingOut));
    EXPECT_FALSE(client->currentSession());
    // The keyring item must be gone as well, or the next start would sign the user in again.
    EXPECT_FALSE(restarted()->currentSession());
}

TEST_F(BackendClientWithKeyring, ReadsTheStoredFormAndLeavesADamagedItem)
{
    // expiresAt counts seconds from the start of 2001 in UTC, so 60.5 is 00:01:00.500 on that day.
    // Changing the keys or this starting point would make sessions already stored unreadable.
    const QByteArray stored = R"({"accessToken": "a", "refreshToken": "r", "expiresAt": 60.5, "backendURL": ")"
        + backend.url().toEncoded() + R"("})";
    await(Keychain::save(sessionService, "session", stored));
    EXPECT_EQ(restarted()->currentSession(),
              (Session{"a", "r", *Dates::parseISO("2001-01-01T00:01:00.500Z"), {}, backend.url().toString()}));

    // An item saved before sign-ins knew their backend counts as the built-in backend's, and goes to no other.
    const Session old{"a", "r", now};
    const QUrl builtIn("https://backend.example");
    EXPECT_TRUE(old.issuedBy(builtIn, builtIn));
    EXPECT_FALSE(old.issuedBy(backend.url(), builtIn));
    await(Keychain::save(sessionService, "session", R"({"accessToken": "a", "refreshToken": "r", "expiresAt": 60.5})"));
    EXPECT_FALSE(restarted()->currentSession());

    await(Keychain::save(sessionService, "session", "damaged"));
    EXPECT_FALSE(restarted()->currentSession());
    // The damaged text is still there: reading it gives no session but neither deletes nor
    // overwrites the item.
    EXPECT_EQ(await(Keychain::load(sessionService, "session")), "damaged");
}

TEST_F(BackendClientWithKeyring, ASignInGoesOnlyToTheBackendThatIssuedIt)
{
    const Session session = signIn();
    StandInBackend other;
    other.use();
    // The running client loses its session as soon as the setting changes, without a restart,
    // because the session is matched against the backend in use.
    EXPECT_FALSE(client->currentSession());
    EXPECT_EQ(failureOf(call()), "Signed out.");
    EXPECT_EQ(failureOf(client->site<QJsonObject>("api/bugs", {}, Access::anyone)), "");
    EXPECT_FALSE(restarted()->currentSession());

    backend.use();
    // The item stayed in the keyring while the other backend was in use, so switching back brings
    // the sign-in back.
    EXPECT_EQ(restarted()->currentSession(), session);

    other.use();
    // Signing out here must not send the token anywhere: the first backend sees no logout, and the
    // other sees nothing beyond its api/bugs requests.
    await(client->signOut());
    EXPECT_EQ(backend.count("auth/v1/logout"), 0);
    EXPECT_EQ(other.total(), other.count("api/bugs"));
    for (const auto& request : other.requests("api/bugs"))
        EXPECT_FALSE(request.headers.contains("authorization"));
}

TEST_F(BackendClientWithKeyring, SigningOutDuringARefreshStaysSignedOut)
{
    signIn();
    backend.hold("refresh_token");
    // The argument forces a refresh although the token has plenty of time left.
    auto refresh = client->validSession(true);
    ASSERT_TRUE(waitUntil([&] { return backend.count("refresh_token") == 1; }));
    // Signing out finishes even when the backend answers the logout with an error.
    backend.answer("auth/v1/logout", 500, "");
    await(client->signOut());
    // The refresh reply now arrives after the sign-out. Storing it would bring the session back,
    // so the waiting task has to fail instead.
    backend.release("refresh_token");
    EXPECT_EQ(failureOf(std::move(refresh)), "Signed out.");

    // token() only exchanges credentials for a session and returns it; keeping it is left to the
    // sign-in methods, so neither client nor keyring holds one afterwards.
    await(client->token("password", {{"email", StandInBackend::email}, {"password", StandInBackend::password}}));
    EXPECT_FALSE(client->currentSession());
    EXPECT_FALSE(restarted()->currentSession());
}

TEST_F(BackendClientWithKeyring, AdoptsTheTokenThatAnotherCopyRotated)
{
    signIn();
    const auto other = restarted();
    leaveSeconds(0);
    // The other client refreshes and stores the result. The first still holds the expired token in
    // memory and must look in the keyring before it asks the backend, which keeps the count at 1.
    const Session rotated = await(other->validSession());
    EXPECT_EQ(await(client->validSession()), rotated);
    EXPECT_EQ(backend.count("refresh_token"), 1);

    backend.revokeRefreshTokens();
    backend.hold("refresh_token");
    auto refused = client->validSession(true);
    ASSERT_TRUE(waitUntil([&] { return backend.count("refresh_token") == 2; }));
    // Stored while the first client's refresh is held. When the refusal arrives, the client finds
    // this newer session and adopts it instead of signing out. Its 30 seconds are under the
    // refresh limit, yet it is returned as it is.
    const Session meanwhile{"a", "r", now.addSecs(30), {}, backend.url().toString()};
    other->store(meanwhile);
    backend.release("refresh_token");
    EXPECT_EQ(await(std::move(refused)), meanwhile);
}

TEST_F(BackendClientWithKeyring, NeverGoesBackToATokenThatCouldNotBeOverwritten)
{
    signIn();
    bus.stopKeyring();
    // The refresh succeeds, but with no keyring running the new token can't be saved. The item
    // from before is now out of date.
    await(client->validSession(true));
    await(attempt(Keychain::accounts(sessionService)));
    bus.startKeyring();
    // The client has to go on from the token in memory. Taking the older one from the keyring
    // would end the session.
    EXPECT_EQ(failureOf(client->validSession(true)), "");
}

struct BrowserSignIn : BackendClient {
    static constexpr char clientID[] = "1-abc.apps.example.com";
    StandInBrowser browser;

    Task<GoogleSignIn::Grant> direct()
    {
        return GoogleSignIn::direct(
            clientID, {Url::appending(backend.url(), "o/oauth2/v2/auth"), Url::appending(backend.url(), "token")});
    }
};

TEST_F(BrowserSignIn, ThroughTheBackendPassesItsChallenge)
{
    auto signingIn = client->signInWithGoogle();
    const QUrl callback = browser.follow();
    EXPECT_TRUE(WebAuth::handle(callback));
    EXPECT_EQ(await(std::move(signingIn)).email, StandInBackend::email);
    EXPECT_EQ(failureOf(call()), "");
    // The same link a second time finds no wait left and is not handled.
    EXPECT_FALSE(WebAuth::handle(callback));

    // A form writes a blank as "+", and a plus as "%2B".
    const std::pair<const char*, const char*> descriptions[]{{"Something%20failed%2B", "Something failed+"},
                                                             {"Something+failed", "Something failed"},
                                                             {"", "Sign-in was cancelled."}};
    for (const auto& [description, message] : descriptions) {
        auto failing = client->signInWithGoogle();
        // The scheme matches in capitals too. An empty description counts as a cancelled sign-in.
        WebAuth::handle(QUrl(QString("LUMVANE://auth-callback?state=x&error_description=") + description));
        EXPECT_EQ(failureOf(std::move(failing)), message);
    }
}

TEST_F(BrowserSignIn, DirectlyPassesTheChallengeAndTheNonce)
{
    auto signingIn = direct();
    // A foreign state is turned away and the wait goes on, so the real callback on the next line
    // still completes it.
    EXPECT_FALSE(WebAuth::handle(QUrl("com.example.apps.1-abc:/oauth2redirect?state=forged&code=x")));
    EXPECT_TRUE(WebAuth::handle(browser.follow()));
    const auto grant = await(std::move(signingIn));
    // The direct flow yields only a grant; a session comes from exchanging it at the backend.
    EXPECT_EQ(await(client->token(grant.type, grant.body)).email, StandInBackend::email);

    // An error outranks a code, and it counts as soon as the key is there, even when empty. With
    // neither key the sign-in was cancelled, whereas an empty code is still an attempt that didn't
    // finish.
    const std::pair<const char*, const char*> failures[]{
        {"error=access_denied", "Sign-in was cancelled."},
        {"error=server_error&code=x", "Google sign-in failed (server_error)."},
        {"error=&code=x", "Google sign-in failed ()."},
        {"", "Sign-in was cancelled."},
        {"code=unknown", "Google sign-in didn't finish. Try again."},
        {"code=", "Google sign-in didn't finish. Try again."},
    };
    for (const auto& [query, message] : failures) {
        auto failing = direct();
        // The state comes from the address just opened; with any other the callback would be
        // ignored and the task would not end here.
        WebAuth::handle(QUrl("com.example.apps.1-abc:/oauth2redirect?state=" + *Url::queryValue(browser.take(), "state")
                             + '&' + query));
        EXPECT_EQ(failureOf(std::move(failing)), message);
    }
}

TEST_F(BrowserSignIn, AWaitEndsExactlyOnce)
{
    EXPECT_FALSE(WebAuth::isWaiting());
    // Neither of these two waits has a state, so the second takes the place of the first. The
    // first ends as Cancelled and its timeout of 0 ms must not end it again.
    auto replaced = WebAuth::start(backend.url(), "lumvane", {}, 0ms);
    auto newer = WebAuth::start(backend.url(), "lumvane");
    EXPECT_TRUE(WebAuth::isWaiting());
    EXPECT_THROW(await(std::move(replaced)), Cancelled);
    // A wait with a state of its own runs beside the newer one, so neither this timeout nor the
    // browser failure below may end that one.
    EXPECT_EQ(failureOf(WebAuth::start(backend.url(), "lumvane", "other", 1ms)),
              "Sign-in wasn't finished in the browser. Try again.");
    EXPECT_EQ(failureOf(WebAuth::start(QUrl("nobody:opens"), "lumvane", "third")),
              "Couldn't open your browser to sign in.");
    EXPECT_FALSE(newer.isReady());

    WebAuth::cancelAll();
    EXPECT_FALSE(WebAuth::isWaiting());
    EXPECT_THROW(await(std::move(newer)), Cancelled);
    EXPECT_FALSE(WebAuth::handle(QUrl("lumvane://callback?state=other")));
}

TEST_F(BrowserSignIn, ReportsInTheSignInCategory)
{
    // Static because the message handler is a plain function pointer and its lambda can't capture.
    // It outlives the test body, so it is cleared first in case the test runs repeatedly.
    static QList<std::pair<QString, QString>> lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category).startsWith(QLatin1String("ai.lumvane.desktop.")))
            lines.append({context.category, text});
    });
    // Puts the earlier handler back even when an await throws.
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });

    auto failing = direct();
    WebAuth::handle(QUrl("com.example.apps.1-abc:/oauth2redirect?state=" + *Url::queryValue(browser.take(), "state")
                         + "&code=unknown"));
    await(attempt(std::move(failing)));
    await(attempt(WebAuth::start(QUrl("nobody:opens"), "lumvane")));
    WebAuth::handle(QUrl("lumvane://auth-callback?state=late"));

    std::vector<std::string> texts;
    for (const auto& [category, text] : lines) {
        EXPECT_EQ(category, "ai.lumvane.desktop.signin") << text.toStdString();
        texts.push_back(text.toStdString());
    }
    // Each expected beginning must match some line; order doesn't matter and further lines are
    // allowed.
    EXPECT_THAT(texts,
                testing::IsSupersetOf({testing::StartsWith("Opened the browser for sign-in; 1 waiting"),
                                       testing::StartsWith("The browser handed sign-in back"),
                                       testing::StartsWith("Google refused the sign-in code: status"),
                                       testing::StartsWith("Couldn't open the browser for sign-in"),
                                       testing::StartsWith("A sign-in link arrived that this copy")}));
}

TEST(APIKeys, AreKeptUnderUniqueLabels)
{
    PrivateBus bus;
    // A missing keyring has to be told apart from an empty one, which gives an empty list below.
    EXPECT_EQ(failureOf(APIKeys::labels()), "The keyring isn't available: no keyring service is running.");
    bus.startKeyring();
    EXPECT_TRUE(await(APIKeys::labels()).isEmpty());

    await(APIKeys::add("a clé", "first"));
    await(APIKeys::add("B", "other"));
    // By code point: U+FB01 comes before U+1F511, whose first UTF-16 unit is the smaller.
    await(APIKeys::add("ﬁle", "ligature"));
    await(APIKeys::add("🔑", "emoji"));
    // A duplicate is refused and the first value stays, as the read shows.
    EXPECT_EQ(failureOf(APIKeys::add("a clé", "second")), "A key with this name already exists.");
    EXPECT_EQ(await(APIKeys::read("a clé")), "first");
    EXPECT_THAT(await(APIKeys::labels()), testing::ElementsAre("B", "a clé", "ﬁle", "🔑"));
    await(APIKeys::remove("ﬁle"));
    await(APIKeys::remove("🔑"));

    await(APIKeys::remove("B"));
    // Removing a key that is already gone is no failure.
    await(APIKeys::remove("B"));
    EXPECT_NE(failureOf(APIKeys::read("B")), "");
    EXPECT_THAT(await(APIKeys::labels()), testing::ElementsAre("a clé"));
}

TEST(APIKeys, AKeyringThatStaysLockedIsAFailureNotAnEmptyVault)
{
    PrivateBus bus;
    bus.startKeyring();
    await(APIKeys::add("work", "first"));
    const QStringList lock{"--print-reply", "--dest=org.freedesktop.secrets", "/org/freedesktop/secrets",
                           "org.freedesktop.Secret.Service.Lock",
                           "array:objpath:/org/freedesktop/secrets/collection/login"};
    // An assertion that stops the test, since the checks below mean nothing if the keyring is
    // still open.
    ASSERT_EQ(Subprocess::run("/usr/bin/dbus-send", lock).status, 0);
    EXPECT_EQ(failureOf(APIKeys::labels()), "The keyring is locked.");
    // The lock is reported before the label can be found to be a duplicate.
    EXPECT_EQ(failureOf(APIKeys::add("work", "second")), "The keyring is locked.");
    EXPECT_NE(failureOf(APIKeys::add("new", "second")), "");
    EXPECT_EQ(failureOf(APIKeys::remove("work")), "The keyring is locked.");
}

TEST(APIKeys, ALabelIsTheVariableOnlyWhenItIsAName)
{
    EXPECT_EQ(APIKeys::variable("MY_TOKEN", "codex"), "MY_TOKEN");
    // A name can't begin with a digit, so the label is set aside and the tool's usual variable is
    // taken.
    EXPECT_EQ(APIKeys::variable("2FA_KEY", "claude"), "ANTHROPIC_API_KEY");
    // The line break must disqualify the label. A pattern that ends in "$" would let it through,
    // since "$" also matches before a final line break.
    EXPECT_EQ(APIKeys::variable("KEY\n", "codex"), "OPENAI_API_KEY");
    // "work" doesn't serve as a variable name, and this tool has no usual one to fall back on, so
    // there is no result.
    EXPECT_FALSE(APIKeys::variable("work", "cursor"));
}

} // namespace
} // namespace lumvane::test
