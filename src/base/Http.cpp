/*
 * Sends a request on one shared network manager and turns Qt's reply into a Response or a thrown
 * Failure. send() checks the token and the address, start() builds and issues the Qt request, and
 * the coroutine then waits on a Deferred that the reply's finished signal resolves. On waking it
 * looks at cancellation first, then at the connection's error, which sentence() puts into words,
 * and only then reads the body.
 */
#include "base/Http.h"

#include "base/Deferred.h"
#include "base/ThreadRule.h"
#include "base/Url.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace lumvane::Http {
namespace {

QNetworkAccessManager& network()
{
    static QNetworkAccessManager* manager = nullptr;
    if (!manager) {
        manager = new QNetworkAccessManager;
        // As a child of the application it would close its connections after Qt has deleted the TLS backend.
        qAddPostRoutine([] { delete std::exchange(manager, nullptr); });
    }
    return *manager;
}

QNetworkReply* start(const Request& request)
{
    QNetworkRequest native(request.url);
    for (const auto& [name, value] : request.headers.asKeyValueRange())
        native.setRawHeader(name, value);
    native.setTransferTimeout(int(request.timeout.count()));
    native.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        request.redirects == Request::Redirects::withinOrigin
                            ? QNetworkRequest::SameOriginRedirectPolicy
                            : QNetworkRequest::NoLessSafeRedirectPolicy);
    // A GET leaves request.body unsent; other methods pass it on.
    if (request.method == "GET")
        return network().get(native);
    if (request.method == "POST")
        return network().post(native, request.body);
    return network().sendCustomRequest(native, request.method, request.body);
}

QString sentence(QNetworkReply::NetworkError error, const QString& host)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError: // how Qt reports its own transfer time-out
    case QNetworkReply::TimeoutError:
        return "The request timed out.";
    case QNetworkReply::RemoteHostClosedError:
        return "The network connection was lost.";
    case QNetworkReply::SslHandshakeFailedError:
        return "A secure connection to " + host + " couldn't be made.";
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return "The request to " + host + " was redirected to an address that can't be trusted.";
    default:
        return "Couldn't connect to " + host + ".";
    }
}

} // namespace

Task<Response> send(Request request, CancelToken token)
{
    CALLED_ON(main);
    token.throwIfCancelled();
    if (!Url::isWeb(request.url))
        throw Failure("The address isn't a web address.");

    const std::unique_ptr<QNetworkReply, QScopedPointerDeleteLater> reply(start(request));
    const Deferred<> finished;
    // Queued, because abort() can emit finished before it returns: the Deferred is then resolved
    // from the event loop, not from inside the reply's own code.
    QObject::connect(
        reply.get(), &QNetworkReply::finished, reply.get(), [finished] { finished.resolve(); }, Qt::QueuedConnection);
    token.onCancel(reply.get(), [running = reply.get()] { running->abort(); });
    co_await finished.wait();
    // Must come before the error is read: an aborted reply reports OperationCanceledError, which
    // sentence() would call a time-out.
    token.throwIfCancelled();

    // Qt counts HTTP statuses among its errors; those of the connection itself have the lowest numbers.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto error = reply->error();
    // A 404 arrives as ContentNotFoundError, 203, above UnknownProxyError at 199, so it is
    // returned as a Response. A connection lost halfway through a 200 has error 2 and throws,
    // which keeps a cut-off body from the caller.
    if (status == 0 || (error != QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError))
        throw Failure(sentence(error, request.url.host()));
    co_return Response{status, reply->readAll()};
}

} // namespace lumvane::Http
