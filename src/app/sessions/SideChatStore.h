#pragma once

#include "base/LoginEnvironment.h"
#include "base/Poller.h"
#include "base/TaskScope.h"
#include "core/conversation/SideRun.h"
#include "core/sessions/ClaudeSession.h"

#include <QProperty>

#include <map>

namespace lumvane {

// The saved side chats, which of them is open for each session, and the answers that are streaming in.
class SideChatStore {
public:
    // `loadEnvironment` is called on a worker, for the first question.
    explicit SideChatStore(QString folder = SideChat::directory(),
                           std::function<Environment()> loadEnvironment = LoginEnvironment::load);

    QProperty<QList<SideChat>> chats; // the most recently active first
    QProperty<QHash<Uuid, SideAnswer>> answers; // by chat, only while its question is being answered
    QProperty<QHash<Uuid, QString>> failures; // by chat
    QProperty<bool> shown{false};
    QProperty<double> width{380}; // of the column
    QProperty<QHash<QString, Uuid>> open; // by session; without one the next question starts a new chat
    QProperty<QHash<QString, QString>> drafts; // by session
    Duration retryAfter = std::chrono::seconds(5); // between attempts to save a chat that couldn't be

    QList<SideChat> chatsAbout(const QString& sessionID) const;
    std::optional<SideChat> current(const QString& sessionID) const;

    // Shows the column, with the session's latest chat unless one is open.
    void show(const ClaudeSession& session);
    void setOpen(const QString& sessionID, const std::optional<Uuid>& chatID);
    void setDraft(const QString& sessionID, const QString& text);
    void quote(const QString& text, const ClaudeSession& session);

    // What "/btw" does: a question starts a new chat, and no question only shows the column.
    void command(const QString& question, const ClaudeSession& session);
    // Asks in the session's open chat. False when the text is blank or that chat is still being answered.
    bool ask(const QString& text, const ClaudeSession& session);
    // Ends the chat's run and keeps what it has said.
    void stop(const Uuid& chatID);

private:
    Task<> run(QString question, SideChat chat, std::optional<QString> cwd);
    void finish(const Uuid& chatID, const SideAnswer& answer);
    void keep(const SideChat& chat);
    Task<> save(SideChat chat);
    Task<> saveUnsaved();

    QString m_folder;
    std::function<Environment()> m_loadEnvironment;
    std::optional<Environment> m_environment;
    std::map<Uuid, SideRun> m_runs;
    QHash<Uuid, QString> m_unsaved; // with why
    Poller m_retry;
    TaskScope m_scope;
};

} // namespace lumvane
