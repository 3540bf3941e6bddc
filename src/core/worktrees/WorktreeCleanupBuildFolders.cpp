/*
 * Finds build output and dependency caches by folder name, tells whether a path lies in one,
 * measures them and deletes them. One name test serves both the downward scan and the path check,
 * so the two agree on what counts. Deletion tests the name and the links of each path again,
 * because the list may be out of date by then.
 */
#include "base/Files.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/worktrees/WorktreeCleanup.h"
#include "core/worktrees/WorktreeInventory.h"

#include <QDirIterator>

namespace lumvane::WorktreeCleanup {
namespace {

const QStringList buildFolderNames{"node_modules", ".next", ".turbo", ".build", "DerivedData"};

// A ".build" elsewhere than beside a Swift package may hold anything.
bool isBuildFolder(const QString& parent, const QString& name)
{
    return buildFolderNames.contains(name) && (name != ".build" || Files::isFile(Paths::join(parent, "Package.swift")));
}

void collect(const QString& folder, int depth, int maxDepth, QStringList& found)
{
    if (depth > maxDepth)
        return;
    // Links are not followed, so the scan can't leave the folder or run in circles. Hidden folders
    // are asked for because several of the names begin with a dot.
    QDirIterator children(folder, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    while (children.hasNext()) {
        const QString child = children.next();
        const QString name = children.fileName();
        const bool agentsWorktrees = name == ".claude" && depth == 0; // they are scanned by themselves
        // A match is not entered, so a "node_modules" inside another is not listed twice over. A
        // ".build" without a package beside it is neither listed nor entered.
        if (isBuildFolder(folder, name))
            found.append(child);
        else if (name != ".git" && name != ".build" && !agentsWorktrees)
            collect(child, depth + 1, maxDepth, found);
    }
}

} // namespace

QStringList buildFolders(const QString& folder, int maxDepth)
{
    CALLED_ON(worker);
    QStringList found;
    if (Files::isFolder(folder))
        collect(WorktreeInventory::canonical(folder), 0, maxDepth, found);
    return Lists::sorted(found, Strings::plainlyBefore);
}

bool isBuildOutput(const QString& folder, const QString& relative)
{
    QString parent = folder;
    for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (isBuildFolder(parent, name))
            return true;
        parent = Paths::join(parent, name);
    }
    return false;
}

QMap<QString, qint64> sizes(const QStringList& folders)
{
    return WorktreeInventory::diskUsage(folders, {}, 300s);
}

void clearBuildFolders(const QStringList& folders)
{
    CALLED_ON(worker);
    for (const QString& folder : folders) {
        if (!buildFolderNames.contains(Paths::lastComponent(folder)))
            continue;
        // The scan returned real paths, so a difference means that a link has since taken the
        // place of some folder on the way. Folders earlier in the list are already gone when this
        // throws.
        if (Paths::resolved(folder) != Paths::standardized(folder))
            throw Failure(Paths::abbreviatingHome(folder)
                          + " was kept: a link now leads from there to somewhere else.");
        Files::removeTree(folder);
    }
}

} // namespace lumvane::WorktreeCleanup
