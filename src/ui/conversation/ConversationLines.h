#pragma once

#include "core/hooks/Messages.h"
#include "core/transcripts/ConversationPage.h"

namespace lumvane {

// A session's transcript and the messages relayed to and from it, as one run of lines in the order of time.
struct ConversationLines {
    struct Line {
        QString id;
        QDateTime at;
        bool mine = false; // written by the person
        QString text;
        std::optional<AgentVisual> visual = {}; // shown in place of an agent's text
        std::optional<QString> label = {}; // names the other session
        std::optional<Messages::Message> message = {};
        bool startsGroup = true;
        bool showsTime = true;

        bool isOwnMessage() const { return mine && message; }
        bool operator==(const Line&) const = default;
    };

    // Makes lines of the newest `most` only, so that a long conversation costs little more than a short one.
    static ConversationLines newest(qsizetype most, const ConversationPage& page,
                                    const QList<Messages::Message>& messages, const QString& sessionID);

    QList<Line> lines;
    bool hasEarlier = false;

    bool operator==(const ConversationLines&) const = default;
};

} // namespace lumvane
