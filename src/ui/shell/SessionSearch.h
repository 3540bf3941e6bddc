#pragma once

#include "ui/kit/FilterSheet.h"

#include <QDateTime>

namespace lumvane {

class LocalSessionStore;
class Navigation;
class RuntimeStore;
class ToolsStore;
class UserActions;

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

    // What the search finds, and how it opens what was chosen.
    struct Needs {
        RuntimeStore& runtime;
        LocalSessionStore& local;
        ToolsStore& tools;
        Navigation& navigation;
        UserActions& actions;
    };

    explicit SessionSearch(const Needs& needs);

    // Every session once, newest first.
    static QList<Result> all(const Needs& needs);
    static QList<Entry> results(const QList<Result>& all, const QString& query);

private:
    SessionSearch(const Needs& needs, const Live<QList<Result>>& sessions);
};

} // namespace lumvane
