#pragma once

#include "ui/kit/Clickable.h"

#include <QDateTime>

namespace lumvane {

// The one-line row of every session list: a title, and on the right a detail and the status or else the age.
class SessionRow : public Clickable {
public:
    struct Content {
        QString title;
        QString detail = {};
        QString status = {};
        Color color = Theme::muted;
        // The state is one that the light alone tells: at work, or waiting for the user. A status in coral is shown
        // by its light too.
        bool byLight = false;
        std::optional<QDateTime> when = {};
        bool selected = false;
        bool faded = false;
        int depth = 0;

        bool operator==(const Content&) const = default;
    };

    static constexpr int defaultInset = 8;

    SessionRow(const Value<Content>& content, int inset, Action action);
};

// "now", "5m", "3h", "200d".
QString sidebarAge(const QDateTime& date, const QDateTime& now);

} // namespace lumvane
