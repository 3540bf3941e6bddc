#pragma once

#include "base/Task.h"
#include "core/docker/DockerDisk.h"

namespace lumvane {

struct DockerContainer {
    QString id;
    QString name;
    QString image;
    Word<DockerDisk::ContainerState> state;
    QString status;

    bool operator==(const DockerContainer&) const = default;
};

// Reads and changes the Docker engine on this computer, never a remote one. Every call blocks, and fails in Docker's
// own words.
class DockerContainers {
public:
    // Fails when the tool or the engine's socket isn't there.
    DockerContainers();

    bool isRunning() const;
    QList<DockerContainer> list() const;
    DockerDisk disk() const;

    void setRunning(bool running, const DockerContainer& container) const;
    void start(const QStringList& ids) const;
    void stop(const QStringList& ids) const;

    // Its containers and then, unless the data is kept, its volumes and networks.
    void remove(const DockerDisk::Stack& stack, bool keepData) const;
    void removeContainer(const QString& id) const;
    void removeVolumes(const QStringList& names) const;
    void clearBuildCache() const;

    // Never fails: gives the ids that stayed.
    QStringList removeImages(const QStringList& ids) const;

    QString run(const QStringList& arguments, Duration timeout) const;

    QString cli;
    QString host;

private:
    void runOn(const QStringList& targets, const QStringList& command, Duration timeout) const;
    bool succeeds(const QStringList& arguments, Duration timeout) const;
};

} // namespace lumvane
