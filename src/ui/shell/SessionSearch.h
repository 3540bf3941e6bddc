#pragma once

#include "ui/kit/FilterSheet.h"
#include "ui/sidebar/SessionNeeds.h"

#include <QDateTime>

namespace lumvane {

// Finds a running, outside or past session by its title or project. Choosing a past one resumes it.
class SessionSearch : public FilterSheet {
public:
    struct Result {
        QString id;
        QString title;
        QString project;
        std::optional<QDateTime> when;
        bool running = false;
        Action open;
        QString searched = {}; // the title and the project in lower case
    };

    // Finds what the session rows show, and opens it as they do.
    explicit SessionSearch(const SessionNeeds& needs);

    // Every session once, newest first.
    static QList<Result> all(const SessionNeeds& needs);
    static QList<Entry> results(const QList<Result>& all, const QString& query);

private:
    SessionSearch(const SessionNeeds& needs, const Live<QList<Result>>& sessions);
};

} // namespace lumvane
