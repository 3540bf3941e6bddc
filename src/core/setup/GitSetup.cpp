/*
 * Runs the flow that gives this computer an SSH key that GitHub accepts, and fills in git's
 * identity. setUp() goes through it in order: trust GitHub's host keys, prepare a key, get a code
 * through the browser, hand code and public key to the backend, then try to connect. A step that
 * fails throws and ends the flow, and what earlier steps wrote stays for the next run to find.
 */
#include "core/setup/GitSetup.h"

#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "base/Url.h"
#include "core/cloud/Config.h"
#include "core/cloud/GoogleSignIn.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/WebAuth.h"
#include "core/git/Git.h"

#include <QSysInfo>

namespace lumvane::GitSetup {
namespace {

using cloud::APIError;

// With the default pause of 1.5 s between attempts, the pauses add up to 4.5 s at most; each
// attempt's own time comes on top.
constexpr int connectionAttempts = 4;

struct Start {
    QString url;
    LUMVANE_RECORD(Start, url)
};

// The backend's answer once it has the code and the key.
struct Added {
    QString login;
    qint64 githubId = 0;
    std::optional<QString> name;
    bool added = false;
    LUMVANE_RECORD(Added, login, githubId, name, added)
};

// The value of the first item of that name, also when it is empty; nothing for a name without "=".
std::optional<QString> itemValue(const QUrl& url, const QString& name)
{
    // Splits the query while it is still encoded, so an "&" or "=" escaped inside a value doesn't
    // cut it short.
    for (const QString& item : url.query(QUrl::FullyEncoded).split(u'&')) {
        if (QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toLatin1()) == name)
            return item.contains(u'=') ? std::optional(QUrl::fromPercentEncoding(item.section(u'=', 1).toLatin1()))
                                       : std::nullopt;
    }
    return std::nullopt;
}

QString codeIn(const QUrl& callback)
{
    const auto error = itemValue(callback, "error");
    if (error == "denied")
        throw APIError(400, "GitHub sign-in was cancelled.");
    // An error of any kind wins, even when a code came with it.
    const auto code = itemValue(callback, "code");
    if (error || !code)
        throw APIError(400, "GitHub sign-in didn't finish. Try again.");
    return *code;
}

Task<QString> authorize(cloud::SupabaseClient& client, CancelToken token)
{
    // The same state goes to the backend and to the browser session, which ties the callback to
    // this attempt.
    const QString state = randomState();
    const auto start = co_await client.site<Start>("api/app/git/ssh-key/start", {{"state", state}});
    // Keeps the browser from opening if the user cancelled during the request.
    token.throwIfCancelled();
    const QUrl page(start.url);
    if (!Url::isWeb(page))
        throw APIError(400, cloud::Config::siteName() + " sent back no GitHub page.");
    co_return codeIn(co_await cloud::WebAuth::start(page, cloud::Config::appScheme, state));
}

// A new key takes GitHub a moment to accept.
Task<bool> connects(GitHub github, CancelToken token)
{
    for (int attempt = 0; attempt < connectionAttempts; ++attempt) {
        if (attempt > 0)
            co_await delay(github.pauseBetweenChecks, token);
        if (co_await background([&] { return githubLogin(github); }))
            co_return true;
    }
    co_return false;
}

} // namespace

QString label(Step step)
{
    static const QMap<Step, QString> labels{
        {Step::key, "Making an SSH key…"},
        {Step::github, "Waiting for GitHub in your browser…"},
        {Step::checking, "Checking the connection…"},
    };
    return labels.value(step);
}

Task<Done> setUp(cloud::SupabaseClient& client, std::function<void(Step)> progress, CancelToken token, GitHub github)
{
    CALLED_ON(main);
    // Checks for cancellation before reporting, so a cancelled flow announces no further step.
    const auto begin = [&](Step step) {
        token.throwIfCancelled();
        progress(step);
    };

    begin(Step::key);
    // Has to come before connects(): ssh runs there with strict host key checking and can't ask,
    // so it would refuse a host that it doesn't know.
    co_await trustGitHub(github);
    const Key key = co_await background([home = github.home] { return prepareKey(home); });

    begin(Step::github);
    const QString code = co_await authorize(client, token);
    const QJsonObject request{{"code", code}, {"public_key", key.publicKey}, {"title", "Lumvane: " + computerName()}};
    const auto account = co_await client.site<Added>("api/app/git/ssh-key", request);

    begin(Step::checking);
    if (!co_await connects(github, token)) {
        throw APIError(400,
                       QString("The key is on GitHub as %1, but this computer still can't connect. "
                               "Check ~/.ssh/config for a %2 entry that picks another key.")
                           .arg(account.login, host));
    }

    const QString name = Strings::nonEmpty(account.name).value_or(account.login);
    // GitHub's private form of address, which credits commits to the account without showing a
    // real one: id 42 and login octo give "42+octo" before the "@".
    const QString email = QString::number(account.githubId) + u'+' + account.login + "@users.noreply.github.com";
    const QStringList identity = co_await background([&] { return fillIdentity(name, email); });
    co_return Done{account.login, account.added, identity, key.path};
}

QString randomState()
{
    constexpr int stateBytes = 24;
    return cloud::GoogleSignIn::randomURLSafe(stateBytes);
}

QString computerName()
{
    return Strings::nonEmpty(QSysInfo::machineHostName()).value_or("computer");
}

QStringList fillIdentity(const QString& name, const QString& email)
{
    CALLED_ON(worker);
    const Git git{.timeout = 10s};
    QStringList filled;
    // With --global, git follows included files only if told to, and a name set in one would look
    // empty. A part is reported only when writing it succeeded.
    for (const auto& [part, value] : {std::pair<QString, QString>("name", name), {"email", email}}) {
        const QString key = "user." + part;
        const auto current = git.output({"config", "--global", "--includes", "--get", key});
        if (current.value_or(QString()).trimmed().isEmpty() && git.output({"config", "--global", key, value}))
            filled.append(part);
    }
    return filled;
}

} // namespace lumvane::GitSetup
