#pragma once

#include "base/Poller.h"
#include "core/docker/DockerDisk.h"
#include "core/worktrees/RepoActivity.h"
#include "core/worktrees/WorktreeHealth.h"
#include "core/worktrees/WorktreeRepo.h"

#include <QProperty>
#include <QSet>

namespace lumvane {

class DockerContainers;
class FolderSizes;
struct LocalUsage;

// One project's worktrees, build files and Docker data, and the one cleanup of them that may run at a time.
// A cleanup touches only what it is given, never fails, and runs to its end also when nobody watches any more.
class ProjectCleanupStore {
public:
    enum class DockerState { checking, notInstalled, notRunning, ready };

    struct Work {
        QString title;
        QString detail = {};
        int done = 0;
        int total = 0; // 0 when the steps aren't counted
        QDateTime started = {};

        bool operator==(const Work&) const = default;
    };

    struct BuildFiles {
        QStringList folders = {};
        qint64 bytes = 0;

        bool operator==(const BuildFiles&) const = default;
    };

    ProjectCleanupStore(QString path, FolderSizes& sizes);

    // Scans now and every minute. Docker stacks are also recognised by the project's name.
    void watch(const QString& name);
    void stopWatching();
    bool watched() const { return m_poller.active(); }

    bool scanned() const { return m_scanned; }
    std::optional<WorktreeRepo> repo() const { return m_checkout.value().repo; }
    QList<WorktreeHealth> worktrees() const { return m_checkout.value().worktrees; }
    std::optional<RepoActivity> activity() const { return m_checkout.value().activity; }
    bool inUse(const QString& worktree) const { return m_checkout.value().inUse.contains(worktree); }
    BuildFiles buildFiles(const QString& worktree) const { return m_buildFiles.value().value(worktree); }

    // Whether the user may choose it, and which of those lose nothing.
    bool removable(const WorktreeHealth& worktree) const;
    // Those that may go without a second thought, judged at `now`: the views pass the clock that their tags read.
    QList<WorktreeHealth> ready(const QDateTime& now) const;

    DockerState docker() const { return m_docker.value().state; }
    std::optional<DockerDisk> disk() const { return m_docker.value().disk; }
    std::optional<qint64> dockerFileBytes() const { return m_docker.value().fileBytes; }
    QList<DockerDisk::Stack> stacks() const { return m_docker.value().stacks; }
    bool isOwn(const DockerDisk::Stack& stack) const { return m_docker.value().ownStacks.contains(stack.name); }
    bool folderIsGone(const DockerDisk::Stack& stack) const;
    // Stopped, started from a folder that is gone, and not the checkout's own database.
    QList<DockerDisk::Stack> staleStacks() const;

    // The id of the local Supabase project that a folder declares. Reads a file.
    static std::optional<QString> supabaseProject(const QString& folder);

    std::optional<Work> work() const { return m_work; }
    bool busy() const { return work().has_value(); }

    // How the last cleanup ended; the page clears them. While nobody watches, failures go to `onNotice` instead.
    QProperty<std::optional<QString>> done;
    QProperty<std::optional<QString>> error;
    FailureHandler onNotice = [](const QString&) { };

    // The cleanups (ProjectCleanupWork.cpp). While one runs, the others do nothing.

    // `confirmed` are the records that the user saw: a worktree that is in use or holds more work by now stays.
    Task<> remove(QList<WorktreeHealth> confirmed, bool deleteBranches);
    Task<> clearBuildFolders(QList<WorktreeHealth> worktrees);

    Task<> remove(QList<DockerDisk::Stack> stacks, bool keepData);
    Task<> setRunning(DockerDisk::Stack stack, bool running);
    Task<> removeImages(QList<DockerDisk::Image> images);
    // Each of `images` goes once all those of the containers that use it have gone.
    // With `alsoImages`, also the images that only these containers use, as the last scan found them.
    Task<> removeStopped(QList<DockerDisk::Container> containers, bool alsoImages);
    Task<> removeVolumes(QList<DockerDisk::Volume> volumes);
    Task<> clearBuildCache();

    Task<> openDocker();

private:
    struct Checkout {
        std::optional<WorktreeRepo> repo;
        QList<WorktreeHealth> worktrees;
        QSet<QString> inUse;
        std::optional<RepoActivity> activity;

        static QSet<QString> worktreesInUse(const WorktreeRepo& repo, const LocalUsage& usage);
        static Checkout read(const QString& path);
        bool operator==(const Checkout&) const = default;
    };

    struct Docker {
        DockerState state = DockerState::checking;
        std::optional<DockerDisk> disk;
        std::optional<qint64> fileBytes;
        QList<DockerDisk::Stack> stacks;
        QSet<QString> ownStacks;
        QSet<QString> goneFolders;

        static Docker read(const QString& project, const QStringList& folders);
        bool operator==(const Docker&) const = default;
    };

    struct Tally;

    Task<> scan();
    Task<> scanDocker();
    Task<> measureBuildFolders();
    Task<> rescan(Task<> (ProjectCleanupStore::*what)());
    QStringList folders() const;

    void progress(const QString& title, const QString& detail = {}, qsizetype index = 0, qsizetype total = 0);
    Task<QSet<QString>> inUseNow();
    Task<bool> step(Tally& tally, QString item, qint64 bytes, std::function<void()> action);
    Task<> dockerWork(QString title, std::optional<qint64> freed,
                      std::function<void(const DockerContainers&)> operation);
    void finish(const Tally& tally, const QString& what = {});

    const QString m_path;
    QString m_name;
    FolderSizes& m_sizes;

    QProperty<bool> m_scanned;
    QProperty<Checkout> m_checkout;
    QProperty<QHash<QString, BuildFiles>> m_buildFiles;
    QProperty<Docker> m_docker;
    QProperty<std::optional<Work>> m_work;

    Poller m_poller;
    TaskScope m_scans;
    TaskScope m_cleanups;
};

} // namespace lumvane
