#pragma once

#include "base/Json.h"

namespace lumvane {

// Everything that the town map shows at one moment. As JSON it is the whole contract with the site's map page.
struct MapScene {
    // A question on an agent's screen. `href` is the link of the person who asks.
    struct Question {
        struct Option {
            QString id; // its number on the screen
            QString label;
            LUMVANE_RECORD(Option, id, label)
        };

        QString id;
        QString from;
        QString title;
        QString detail;
        QList<Option> options;
        bool careful = true;
        QString href;
        LUMVANE_RECORD(Question, id, from, title, detail, options, careful, href)
    };

    // The person `b` was started by `a`.
    struct Link {
        QString a;
        QString b;
        LUMVANE_RECORD(Link, a, b)
    };

    // A room: a project folder, a goal or a computer.
    struct Project {
        QString id;
        QString title;
        std::optional<QString> href = {};
        LUMVANE_RECORD(Project, id, title, href)
    };

    // A person: a terminal, an outside session, a cloud agent or a cloud session.
    struct Session {
        enum class State { needs, working, done, idle, off };

        QString id;
        QString name;
        QString seed = {};
        QString runtime = {};
        State state = State::idle;
        std::optional<QString> project = {};
        QString word = {};
        std::optional<QString> doing = {};
        QString tool = {}; // the tool's name
        std::optional<QDateTime> since = {};
        QString href = {};
        QString opens = {}; // the words for following `href`
        qint64 level = 1;
        std::optional<QString> program = {}; // the tool's id
        LUMVANE_RECORD(Session, id, name, seed, runtime, state, project, word, doing, tool, since, href, opens, level,
                       program)
    };

    QString name;
    QList<Question> questions = {};
    QList<Project> projects = {};
    QList<Session> sessions = {};
    QList<Link> links = {};
    LUMVANE_RECORD(MapScene, name, questions, projects, sessions, links)

    // Compact, with sorted keys and escaped slashes.
    QString json() const;
};

LUMVANE_ENUM(MapScene::Session::State, needs, working, done, idle, off)

} // namespace lumvane
