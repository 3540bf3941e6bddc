#pragma once

#include "base/Environment.h"
#include "base/Json.h"
#include "base/Task.h"

// Further agents from the ACP Registry, listed and installed by the command-line tool `lumvane`.
namespace lumvane::AcpRegistry {

struct Agent {
    QString id;
    QString name;
    QString version;
    QString description;
    std::optional<QString> website;
    QString installer;
    bool added = false;
    LUMVANE_RECORD(Agent, id, name, version, description, website, installer, added)

    QString installedWith() const; // "npm", "uv" or "download"
};

struct Listing {
    QList<Agent> agents;
    bool offline = false; // the list is the one that was fetched last
    LUMVANE_RECORD(Listing, agents, offline)
};

// Both fail in the tool's own words. `environment` is the login shell's.
Task<Listing> list(Environment environment);
Task<> add(QString id, Environment environment);

bool validId(const QString& id);

// Leaves out the agents whose ids aren't valid.
Listing decode(const QByteArray& output);

// The last line of the tool's output, as a sentence.
QString reason(const QString& output);

} // namespace lumvane::AcpRegistry
