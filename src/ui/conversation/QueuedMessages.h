#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// The box above a message field that lists the messages waiting to go in. Without any, and without a failure, it
// takes no room.
class QueuedMessages : public View {
public:
    struct Entry {
        QString id;
        QString text;

        bool operator==(const Entry&) const = default;
    };

    using EntryAction = std::function<void(const Entry&)>;

    struct Content {
        Value<QList<Entry>> entries{}; // the next to go in first
        Value<QString> note{};
        EntryAction sendNow{}; // without it there is no such button
        Value<QString> sendNowLabel{};
        Value<QString> sendNowHelp{};
        EntryAction edit{};
        EntryAction remove{};
        Value<std::optional<QString>> failure{};
        Value<bool> busy{}; // disables sending now
    };

    explicit QueuedMessages(const Content& content);

    // What a field holds once a message was taken back into it.
    static QString takenBack(const QString& message, const QString& draft);
};

} // namespace lumvane
