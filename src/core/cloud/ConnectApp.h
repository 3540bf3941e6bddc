#pragma once

#include "base/RecordHash.h"

#include <QStringList>
#include <optional>

namespace lumvane::cloud {

// A kind of agent that can be added to a workspace, and the ways in which its setup prompt can reach it.
struct ConnectApp {
    enum class Group { here, apps, more };

    QString id;
    QString runtime;
    QString title;
    QString detail;
    Group group = Group::more;
    std::optional<QString> tool = {}; // started on this computer
    std::optional<QString> appPrefill = {}; // "%@" marks the prompt's place
    std::optional<QString> webPrefill = {};
    std::optional<QString> home = {}; // where the prompt is pasted

    bool operator==(const ConnectApp&) const = default;
    friend size_t qHash(const ConnectApp& app, size_t seed = 0)
    {
        return RecordHash::of(std::tie(app.id, app.runtime, app.title, app.detail, app.group, app.tool, app.appPrefill,
                                       app.webPrefill, app.home),
                              seed);
    }

    static const QList<ConnectApp>& all();

    // The words on its button.
    QString action() const;
    QString agentName(const QStringList& taken) const;
};

} // namespace lumvane::cloud
