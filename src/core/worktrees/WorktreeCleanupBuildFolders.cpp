#include "base/Files.h"
#include "base/Paths.h"
#include "core/worktrees/WorktreeCleanup.h"
#include "core/worktrees/WorktreeInventory.h"

#include <QDirIterator>

namespace lumvane::WorktreeCleanup {
namespace {

const QStringList buildFolderNames{"node_modules", ".next", ".turbo", ".build", "DerivedData"};

void collect(const QString& folder, int depth, int maxDepth, QStringList& found)
{
    if (depth > maxDepth)
        return;
    QDirIterator children(folder, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    while (children.hasNext()) {
        const QString child = children.next();
        const QString name = children.fileName();
        if (buildFolderNames.contains(name)) {
            if (name != ".build" || Files::isFile(Paths::join(folder, "Package.swift")))
                found.append(child);
        } else if (name != ".git" && (name != ".claude" || depth > 0)) { // agents' worktrees are scanned by themselves
            collect(child, depth + 1, maxDepth, found);
        }
    }
}

} // namespace

QStringList buildFolders(const QString& folder, int maxDepth)
{
    QStringList found;
    if (Files::isFolder(folder))
        collect(WorktreeInventory::canonical(folder), 0, maxDepth, found);
    found.sort();
    return found;
}

QMap<QString, qint64> sizes(const QStringList& folders)
{
    return WorktreeInventory::diskUsage(folders, {}, 300s);
}

void clearBuildFolders(const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (!buildFolderNames.contains(Paths::lastComponent(folder)))
            continue;
        if (Paths::resolved(folder) != Paths::standardized(folder))
            throw Failure(Paths::abbreviatingHome(folder)
                          + " was kept: a link now leads from there to somewhere else.");
        Files::removeTree(folder);
    }
}

} // namespace lumvane::WorktreeCleanup
