#pragma once

#include "base/Environment.h"
#include "base/Json.h"

namespace lumvane {

struct ClaudeSession;
struct SideAnswer;

// A conversation about a running session, answered by a copy of it so that the session itself is not disturbed.
struct SideChat {
    struct Message {
        Uuid id;
        bool fromPerson = false;
        QString text;
        QDateTime at;
        LUMVANE_RECORD(Message, id, fromPerson, text, at)
    };

    Uuid id;
    QString session;
    QString tool;
    QList<Message> messages;
    std::optional<QString> thread; // the copy that the next question resumes
    QStringList copies; // every copy made for this chat; they are not the user's own history
    LUMVANE_RECORD(SideChat, id, session, tool, messages, thread, copies)

    // A new, empty chat.
    static SideChat about(const ClaudeSession& session);
    static bool supports(const ClaudeSession& session);

    static QStringList commands();
    // What follows the command word, which may be nothing; absent when the text is no such command.
    static std::optional<QString> question(const QString& typed);

    QString title() const;
    void addQuestion(const QString& text);
    void addAnswer(const SideAnswer& answer);

    static QString directory();
    void save(const QString& folder) const;
    // The most recently active first. Files that can't be read are left alone.
    static QList<SideChat> all(const QString& folder);

    // How the tool is started for the next question.
    QStringList arguments() const;
    static Environment environment(Environment login, bool signedIn);
    static bool signedInToClaude(const Environment& environment);
};

} // namespace lumvane
