#pragma once

#include "base/Dates.h"
#include "base/Deferred.h"
#include "base/TaskScope.h"
#include "core/cloud/BoardTask.h"
#include "core/cloud/CloudAgent.h"
#include "core/cloud/Computer.h"
#include "core/cloud/Goal.h"
#include "core/cloud/NextPromptCall.h"
#include "core/cloud/OrgChart.h"
#include "core/cloud/Session.h"
#include "core/cloud/Workspace.h"

#include <QProperty>

namespace lumvane::cloud {

class SupabaseClient;
struct AgentDiagnosis;
struct ChatMessage;
struct ComputerTools;
struct CreatedAgent;
struct LiveResult;
struct Pairing;
struct SessionDetail;
struct ToolModelChoice;
struct ToolModelList;
struct ToolUpdated;
struct TranscriptPage;

// The signed-in workspace as the screens see it, and every call that they make to the hosted service.
// Signing in and refreshing never fail: they tell of trouble in error(). All else fails to its caller.
class CloudStore {
public:
    using Boards = QHash<Uuid, QList<BoardTask>>;
    using Pause = std::function<Task<>(Duration, CancelToken)>;

    CloudStore();
    explicit CloudStore(SupabaseClient& db, Clock clock = Dates::now, Pause pause = delay);

    // Observable.
    std::optional<Session> session() const { return m_session; }
    bool signedIn() const { return m_signedIn; }
    bool signingIn() const { return m_signingIn; }
    std::optional<QString> error() const { return m_error; }
    QList<Workspace> workspaces() const { return m_workspaces; }
    std::optional<Uuid> workspaceID() const { return m_workspaceID; }
    QList<CloudAgent> agents() const { return m_agents; }
    QList<Computer> computers() const { return m_computers; }
    // The computer that the command-line tool linked this one to, in lower case; read from its file at every pass.
    std::optional<QString> linkedMachineID() const { return m_linkedMachineID; }
    QList<Goal> goals() const { return m_goals; }
    Boards boards() const { return m_boards; }
    std::optional<OrgChart> org() const { return m_org; }
    std::optional<QString> mySpriteSeed() const { return m_mySpriteSeed; }

    std::optional<Workspace> workspace() const;
    std::optional<Workspace> addTarget() const; // where new agents go
    QList<CloudAgent> cloudAgents() const; // the user's own, hosted
    QList<CloudAgent> otherAgents() const; // the user's own, not hosted
    int needsYouCount() const; // an ended session leaves the lists, and with them this count

    // Ends once signedIn() accounts for the sign-in of an earlier run.
    Task<> restored() const { return m_restored.wait(); }
    Task<> signIn();
    Task<> signIn(QString email, QString password);
    void cancelSignIn();
    Task<> signOut();

    void setWorkspaceID(const std::optional<Uuid>& id);

    // One poll; dropped while another runs.
    Task<> refresh();
    Task<QList<BoardTask>> board(Uuid goal, CancelToken token = {});

    // Agents and their pairing: CloudStoreAgents.cpp.
    Task<QList<CloudAgent>> agentsIn(Uuid workspace);
    Task<CreatedAgent> createAgent(QString name, QString runtime);
    Task<> setPaused(CloudAgent agent, bool paused);
    Task<> sendTestWake(Uuid agent);
    Task<> sendTestWake(const CloudAgent& agent) { return sendTestWake(agent.id); }
    Task<AgentDiagnosis> diagnose(CloudAgent agent);
    Task<Pairing> pairing(Uuid agent);
    Task<std::optional<QString>> approvePairing(Uuid request, QString code); // gives the problem, if any
    Task<> denyPairing(Uuid request);

    // The chat: CloudStoreChat.cpp. Messages come oldest first.
    Task<QList<ChatMessage>> chat();
    Task<QList<ChatMessage>> conversation(CloudAgent agent);
    Task<> post(QString text);
    Task<> message(CloudAgent agent, QString text);
    Task<std::optional<Uuid>> viewer(); // the user's member id; never fails
    Task<std::optional<QString>> nextPrompt(QString tool, QList<NextPrompt::Turn> turns);

    // Machine sessions: CloudStoreSessions.cpp.
    Task<Uuid> requestSession(Uuid computer, Uuid goal, std::optional<Uuid> task, QString runtime, QString note,
                              bool supervised);
    Task<SessionDetail> sessionDetail(Uuid session, CancelToken token = {});
    Task<TranscriptPage> transcript(Uuid session, std::optional<qint64> after, CancelToken token = {});
    Task<QString> answerToolCall(Uuid call, bool allow);
    Task<> cancelSession(Uuid session);
    Task<Uuid> retrySession(Uuid session, QString mode, QString note);

    // Requests to a paired computer: CloudStoreComputers.cpp. They poll until it answers or `token` is cancelled.
    Task<ComputerTools> computerTools(Uuid machine, CancelToken token = {});
    Task<ToolUpdated> updateTool(Uuid machine, QString tool, CancelToken token = {});
    Task<ToolModelList> toolModels(Uuid machine, QString tool, CancelToken token = {});
    Task<ToolModelChoice> setToolModel(Uuid machine, QString tool, QString model, CancelToken token = {});
    Task<LiveResult> liveAsk(Uuid machine, QString verb, QJsonObject args = {}, CancelToken token = {});

private:
    struct Ask;
    template <typename Result>
    struct TypedAsk;

    static Uuid chosen(const std::optional<Uuid>& workspace);

    Task<> restore();
    void setSession(const std::optional<Session>& session);
    Task<> finishSignIn();
    void abandonPass();
    Task<> refreshSoon();
    Task<> pass();
    Task<bool> refreshWorkspace(Uuid id);
    Task<> refreshBoards(Uuid workspace);
    Task<> postTo(Uuid workspace, QString text);

    template <typename Result>
    Task<TypedAsk<Result>> ask(Ask ask, Duration interval, CancelToken token);
    template <typename Result>
    Task<Result> toolAsk(Ask ask, CancelToken token);

    SupabaseClient& m_db;
    Clock m_clock;
    Pause m_pause;

    QProperty<std::optional<Session>> m_session;
    QProperty<bool> m_signedIn; // apart from the session, which changes with every new token
    QProperty<bool> m_signingIn;
    QProperty<std::optional<QString>> m_error;
    QProperty<QList<Workspace>> m_workspaces;
    QProperty<std::optional<Uuid>> m_workspaceID;
    QProperty<QList<CloudAgent>> m_agents;
    QProperty<QList<Computer>> m_computers;
    QProperty<std::optional<QString>> m_linkedMachineID;
    QProperty<QList<Goal>> m_goals;
    QProperty<Boards> m_boards;
    QProperty<std::optional<OrgChart>> m_org;
    QProperty<std::optional<QString>> m_mySpriteSeed;

    Deferred<> m_restored;
    int m_attempts = 0; // browser sign-ins under way
    bool m_signingInWithPassword = false;
    bool m_refreshing = false;
    std::optional<QDateTime> m_boardsAt;
    TaskScope m_pass;
    TaskScope m_scope;
};

} // namespace lumvane::cloud
