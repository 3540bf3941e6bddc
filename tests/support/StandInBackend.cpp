/*
 * Runs an HTTP server on loopback with threads of its own. Each request is logged under its
 * operation's name and then gets the outage's reply, a queued answer, or a simulated one that
 * works on `accounts` and `world`. The test's thread shares this state with the server's threads,
 * so the public methods reach it through locked(), which also wakes the replies that hold() keeps
 * back.
 */
#include "support/StandInBackend.h"

#include "base/Settings.h"
#include "support/backend/Accounts.h"
#include "support/backend/Sprites.h"
#include "support/backend/World.h"

#include <httplib.h>

#include <condition_variable>

namespace lumvane::test {
namespace {

using backend::Refusal;

// A held reply occupies its thread, so with 24 of them held the next request has to wait for a
// release.
constexpr int concurrentRequests = 24;
constexpr char jsonType[] = "application/json";
constexpr std::string_view rpcPrefix = "rest/v1/rpc/";

// The name under which a request is logged, answered and held.
// "/auth/v1/token?grant_type=refresh_token" gives "refresh_token", "/rest/v1/rpc/my_agents" gives
// "my_agents", and "/api/bugs" gives "api/bugs".
std::string operationOf(const httplib::Request& request)
{
    const std::string path = request.path.substr(1);
    if (path == "auth/v1/token")
        return request.get_param_value("grant_type");
    return path.starts_with(rpcPrefix) ? path.substr(rpcPrefix.size()) : path;
}

// Empty when the header is missing or has another scheme.
std::string bearerOf(const httplib::Request& request)
{
    constexpr std::string_view prefix = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    return header.starts_with(prefix) ? header.substr(prefix.size()) : std::string();
}

StandInBackend::Request recordOf(const httplib::Request& request)
{
    // A body that isn't a JSON object is recorded as an empty one, so the request still counts.
    StandInBackend::Request record{{},
                                   Json::parseObject(QByteArray::fromStdString(request.body)).value_or(QJsonObject())};
    for (const auto& [name, value] : request.headers)
        record.headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
    return record;
}

void refuse(httplib::Response& response, const Refusal& refusal)
{
    response.status = refusal.status;
    response.set_content(backend::Json{{"message", refusal.message}, {"code", refusal.code}}.dump(), jsonType);
}

} // namespace

// Its data may be used from outside only within locked(). The exception is `origin`, which is set
// before the thread starts and doesn't change afterwards.
class StandInBackend::Server {
public:
    struct Answer {
        int status;
        QByteArray body;
        QMap<QString, QString> headers;
    };

    explicit Server(int port)
    {
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            serve(request, response);
        };
        // With one request for each connection, an idle client can't keep a thread of the pool
        // occupied.
        m_http.Get(".*", handler).Post(".*", handler).set_keep_alive_max_count(1).set_tcp_nodelay(true);
        m_http.new_task_queue = [] { return new httplib::ThreadPool(concurrentRequests); };
        // The port is bound here and not in the thread, so that a taken port throws from the
        // constructor and `origin` is known when it returns.
        if (port == 0)
            port = m_http.bind_to_any_port("127.0.0.1");
        else if (!m_http.bind_to_port("127.0.0.1", port))
            throw Failure("Port " + QString::number(port) + " is taken.");
        origin = "http://127.0.0.1:" + std::to_string(port);
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // stop() has an effect only on a running server, so without this wait a destructor that
        // follows at once could hang in join().
        while (!m_http.is_running())
            std::this_thread::yield();
    }

    ~Server()
    {
        // The server's thread ends only after its workers, so the held replies must be let go
        // first.
        locked([&] { held.clear(); });
        m_http.stop();
        m_thread.join();
    }

    template <typename Work>
    std::invoke_result_t<Work> locked(Work work)
    {
        const std::lock_guard lock(m_mutex);
        // Notifying before the work is enough: the waiting threads can't check their condition
        // until the mutex is free, and by then the work is done.
        m_changed.notify_all();
        return work();
    }

    std::string origin;
    backend::Accounts accounts;
    backend::Json world = backend::sampleWorld();
    QMultiMap<QString, Request> log;
    QHash<QString, QList<Answer>> answers;
    QSet<QString> held;
    bool down = false;

private:
    void serve(const httplib::Request& request, httplib::Response& response)
    {
        const QString operation = QString::fromStdString(operationOf(request));
        // Held through the whole request, so requests change the data one at a time.
        std::unique_lock lock(m_mutex);
        log.insert(operation, recordOf(request));
        try {
            // The outage comes first and leaves the queued answers untouched for later.
            if (down)
                play({503, R"({"message": "The service is down."})"}, response);
            else if (answers[operation].isEmpty())
                carryOut(request, response);
            else
                play(answers[operation].takeFirst(), response);
        } catch (const Refusal& refusal) {
            refuse(response, refusal);
        } catch (const std::exception& error) {
            // Malformed JSON or a missing query parameter ends here, as a 400.
            refuse(response, {400, error.what()});
        }
        // The request has been carried out by now and only its reply waits. wait() gives up the
        // mutex meanwhile, so other requests and release() can go on.
        m_changed.wait(lock, [&] { return !held.contains(operation); });
    }

    static void play(const Answer& answer, httplib::Response& response)
    {
        response.status = answer.status;
        response.set_content(answer.body.toStdString(), answer.body.startsWith("<!doctype") ? "text/html" : jsonType);
        for (const auto& [name, value] : answer.headers.asKeyValueRange())
            response.set_header(name.toStdString(), value.toStdString());
    }

    void carryOut(const httplib::Request& request, httplib::Response& response)
    {
        const backend::Accounts::Query query(request.params.begin(), request.params.end());
        if (request.path == "/auth/v1/authorize")
            return response.set_redirect(accounts.authorize(query));
        if (request.path == "/o/oauth2/v2/auth")
            return response.set_redirect(accounts.googleAuthorize(query));
        if (request.path == "/github/authorize")
            return response.set_redirect("lumvane://git-callback?code=granted&state=" + query.at("state"));
        if (request.path.starts_with("/sprites/"))
            return response.set_content(backend::sprite(request.path, request.get_param_value("runtime")), "image/png");
        if (request.method != "POST")
            throw Refusal{404, "No such page"};

        // The token page takes its values from `query`, to which httplib adds the fields of a form
        // body; call() expects JSON instead.
        const backend::Json reply = request.path == "/token" ? accounts.googleToken(query) : call(request);
        if (!reply.is_null())
            response.set_content(reply.dump(), jsonType);
    }

    backend::Json call(const httplib::Request& request)
    {
        const std::string path = request.path.substr(1);
        // Even a logout needs a JSON body, since parsing an empty one throws.
        const auto body = backend::Json::parse(request.body);
        if (path.starts_with("api/")) {
            if (request.has_header("apikey"))
                throw Refusal{400, "The backend's key was sent to the site"};
            // A bug report may come without a sign-in, but a token that is sent along must hold.
            if (path != "api/bugs" || request.has_header("Authorization"))
                accounts.requireBearer(bearerOf(request));
            return backend::callSite(world, path, body, origin);
        }

        if (request.get_header_value("apikey") != publishableKey)
            throw Refusal{401, "Invalid API key"};
        // Comes before the bearer check, as a client asks here for the token that it doesn't have
        // yet.
        if (path == "auth/v1/token")
            return accounts.grant(operationOf(request), body);
        accounts.requireBearer(bearerOf(request));
        if (path != "auth/v1/logout")
            return backend::callProcedure(world, operationOf(request), body);
        accounts.logout(bearerOf(request));
        return nullptr;
    }

    httplib::Server m_http;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

StandInBackend::StandInBackend(int port)
    : m_server(std::make_unique<Server>(port))
{
}

// Defined here because unique_ptr needs the complete Server to delete it.
StandInBackend::~StandInBackend() = default;

QUrl StandInBackend::url() const
{
    return QUrl(QString::fromStdString(m_server->origin));
}

void StandInBackend::use() const
{
    // One origin serves for both, as the paths tell them apart: "api/" belongs to the site.
    settings().supabaseURL.setValue(url().toString());
    settings().siteURL.setValue(url().toString());
    settings().publishableKey.setValue(publishableKey);
}

QList<StandInBackend::Request> StandInBackend::requests(const QString& operation) const
{
    const auto newestFirst = m_server->locked([&] { return m_server->log.values(operation); });
    // QMultiMap gives the values of a key newest first, so C, B, A is turned back into A, B, C.
    return {newestFirst.rbegin(), newestFirst.rend()};
}

qsizetype StandInBackend::total() const
{
    return m_server->locked([&] { return m_server->log.size(); });
}

void StandInBackend::answer(const QString& operation, int status, const QByteArray& body,
                            const QMap<QString, QString>& headers)
{
    m_server->locked([&] { m_server->answers[operation].append({status, body, headers}); });
}

void StandInBackend::hold(const QString& operation)
{
    m_server->locked([&] { m_server->held.insert(operation); });
}

void StandInBackend::release(const QString& operation)
{
    m_server->locked([&] { m_server->held.remove(operation); });
}

void StandInBackend::setDown(bool down)
{
    m_server->locked([&] { m_server->down = down; });
}

void StandInBackend::expireAccessTokens()
{
    m_server->locked([&] { m_server->accounts.expireAccessTokens(); });
}

void StandInBackend::revokeRefreshTokens()
{
    m_server->locked([&] { m_server->accounts.revokeRefreshTokens(); });
}

void StandInBackend::edit(const std::function<void(nlohmann::json&)>& change)
{
    // `change` runs with the mutex held, which isn't recursive, so calling this backend's other
    // methods from it would deadlock.
    m_server->locked([&] { change(m_server->world); });
}

} // namespace lumvane::test
