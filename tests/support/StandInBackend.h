#pragma once

#include <QJsonObject>
#include <QMap>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

namespace lumvane::test {

// The hosted backend, the site's API and Google's sign-in pages, over real HTTP on loopback. It starts with the
// workspaces of backend/sample.json and remembers what is done to them.
//
// An operation is named by its procedure ("my_agents"), its grant ("refresh_token") or its path ("api/bugs").
class StandInBackend {
public:
    static constexpr char email[] = "ada@example.com";
    static constexpr char password[] = "stand-in";
    static constexpr char publishableKey[] = "stand-in-key";
    static constexpr char pairingCode[] = "ABCDEFGH";

    struct Request {
        QMap<QString, QString> headers; // by lower-case name
        QJsonObject body;
    };

    explicit StandInBackend(int port = 0);
    ~StandInBackend();

    QUrl url() const;

    // Points the preferences at this backend.
    void use() const;

    QList<Request> requests(const QString& operation) const;
    qsizetype count(const QString& operation) const { return requests(operation).size(); }
    qsizetype total() const;

    // Answers the operation's next request so, in place of carrying it out. Several answers queue up.
    void answer(const QString& operation, int status, const QByteArray& body,
                const QMap<QString, QString>& headers = {});

    // The operation's requests are carried out, but their replies wait for release().
    void hold(const QString& operation);
    void release(const QString& operation);

    // While it is down, every request is answered with 503 and carried out not at all.
    void setDown(bool down);

    void expireAccessTokens();
    void revokeRefreshTokens();

    // Changes the data, which has the shape of sample.json.
    void edit(const std::function<void(nlohmann::json& world)>& change);

private:
    class Server;
    std::unique_ptr<Server> m_server;
};

} // namespace lumvane::test
