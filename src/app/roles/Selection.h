#pragma once

#include "base/Uuid.h"

namespace lumvane {

// What the window's focus page shows.
struct Selection {
    enum class Kind { terminal, agent, computer, session, claudeSession, project };

    static Selection terminal(const QString& address) { return {Kind::terminal, address}; }
    static Selection agent(const Uuid& id) { return {Kind::agent, id.lower()}; } // a cloud agent
    static Selection computer(const Uuid& id) { return {Kind::computer, id.lower()}; }
    static Selection session(const Uuid& id) { return {Kind::session, id.lower()}; } // a cloud session
    static Selection claudeSession(const QString& id) { return {Kind::claudeSession, id}; } // an outside one
    static Selection project(const QString& path) { return {Kind::project, path}; }

    // The key of an agent, computer or cloud session.
    Uuid uuid() const { return Uuid::parse(key).value_or(Uuid()); }

    bool operator==(const Selection&) const = default;
    friend size_t qHash(const Selection& value, size_t seed = 0)
    {
        return qHashMulti(seed, int(value.kind), value.key);
    }

    Kind kind = Kind::terminal;
    QString key;
};

} // namespace lumvane
