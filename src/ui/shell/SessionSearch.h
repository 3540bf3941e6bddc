#pragma once

#include "ui/kit/FilterSheet.h"

#include <QDateTime>

namespace lumvane {

class AppModel;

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

    explicit SessionSearch(AppModel& model);

    // Every session once, newest first.
    static QList<Result> all(AppModel& model);
    static QList<Entry> results(const QList<Result>& all, const QString& query);

private:
    SessionSearch(AppModel& model, const Live<QList<Result>>& sessions);
};

} // namespace lumvane
