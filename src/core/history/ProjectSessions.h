#pragma once

#include "core/history/PastSession.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"

#include <QSet>

#include <functional>

namespace lumvane {

// One project and the sessions that work, or worked, in it.
struct ProjectSessions {
    using Lookup = std::function<std::optional<QString>(const QString& folder)>;

    QString path; // empty for "Other sessions"
    QString name;
    QList<RuntimeTerminal> terminals;
    QList<ClaudeSession> outside;
    QList<PastSession> past; // those that are not running now

    QString id() const { return path; }

    // 1 January of year 1, before every real date, when no member has one.
    QDateTime lastUsed() const;

    // Where its sessions work, or worked.
    QSet<QString> folders() const;

    // Every known project and every other in use, last used first; then the sessions that belong to none.
    static QList<ProjectSessions> group(const QList<RuntimeTerminal>& terminals, const QList<ClaudeSession>& outside,
                                        const QList<PastSession>& past, const QStringList& projects,
                                        const Lookup& project);

    bool operator==(const ProjectSessions&) const = default;
};

} // namespace lumvane
