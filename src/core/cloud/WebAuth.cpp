/*
 * Keeps a table of the sign-ins open in the browser, each a Deferred under a key of scheme and
 * state. start adds an entry and waits, handle resolves it with the returning link, and the time
 * limit, a newer start or cancelAll rejects it. An entry leaves the table before it is settled.
 */
#include "core/cloud/WebAuth.h"

#include "base/Deferred.h"
#include "base/TaskScope.h"
#include "base/ThreadRule.h"
#include "base/Url.h"
#include "core/cloud/APIError.h"
#include "core/cloud/CloudLog.h"
#include "platform/Links.h"

namespace lumvane::cloud::WebAuth {

namespace {

QHash<QString, Deferred<QUrl>>& waiting()
{
    CALLED_ON(main);
    static QHash<QString, Deferred<QUrl>> table;
    return table;
}

QString keyFor(const QString& scheme, const std::optional<QString>& state)
{
    // QUrl gives schemes in lower case, so the caller's must match: "MyApp" with state "s1"
    // becomes "myapp|s1", and without a state "myapp|".
    return scheme.toLower() + '|' + state.value_or("");
}

} // namespace

Task<QUrl> start(QUrl url, QString scheme, std::optional<QString> state, Duration timeLimit)
{
    const QString key = keyFor(scheme, state);
    // With no earlier wait, take gives a new Deferred and the rejection reaches nobody.
    waiting().take(key).reject(Cancelled());
    const Deferred<QUrl> callback = waiting()[key];
    if (!Links::open(url)) {
        waiting().remove(key);
        qCCritical(signinLog) << "Couldn't open the browser for sign-in";
        throw APIError(400, "Couldn't open your browser to sign in.");
    }
    qCInfo(signinLog) << "Opened the browser for sign-in;" << waiting().size() << "waiting";

    // The limit ends with this wait, so it never touches a newer one.
    const TaskScope scope;
    scope.run(scope.delay(timeLimit), [key] {
        waiting().take(key).reject(APIError(400, "Sign-in wasn't finished in the browser. Try again."));
    });
    co_return co_await callback.wait();
}

bool handle(const QUrl& link)
{
    if (link.scheme().isEmpty())
        return false;
    // The wait for this exact state comes first, then one that was started without a state.
    for (const QString& key : {keyFor(link.scheme(), Url::queryValue(link, "state")), keyFor(link.scheme(), {})}) {
        if (waiting().contains(key)) {
            qCInfo(signinLog) << "The browser handed sign-in back";
            waiting().take(key).resolve(link);
            return true;
        }
    }
    qCInfo(signinLog) << "A sign-in link arrived that this copy of the app isn't waiting for";
    return false;
}

void cancelAll()
{
    // The table is emptied first, so a start made by a resumed waiter can't disturb the loop.
    for (const auto& callback : std::exchange(waiting(), {}))
        callback.reject(Cancelled());
}

bool isWaiting()
{
    return !waiting().isEmpty();
}

} // namespace lumvane::cloud::WebAuth
