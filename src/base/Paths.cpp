/*
 * Builds paths and takes them apart as strings, starting from the home folder or the XDG
 * variables. The functions that split a path drop its trailing slashes first but keep a lone "/",
 * so the root survives as a path. Resolving links is kept to worker threads and ends in the same
 * textual cleanup that other callers can use alone.
 */
#include "base/Paths.h"

#include "base/Environment.h"
#include "base/ThreadRule.h"

#include <QDir>

#include <filesystem>

namespace lumvane::Paths {
namespace {

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString baseFolder(const char* variable, const QString& underHome)
{
    const auto value = environmentValue(variable);
    // A relative value counts as unset: "cache" in XDG_CACHE_HOME still gives ~/.cache.
    return value && value->startsWith(u'/') ? *value : join(home(), underHome);
}

} // namespace

QString home()
{
    return QDir::homePath();
}

QString configHome()
{
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

QString dataHome()
{
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

QString cacheHome()
{
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

QString join(const QString& folder, const QString& relative)
{
    if (folder.isEmpty() || relative.isEmpty())
        return folder + relative;
    const QString head = folder.endsWith(u'/') ? folder : folder + u'/';
    // An absolute second part still lands beneath the folder: "/a/" and "/b" give "/a/b".
    return head + (relative.startsWith(u'/') ? relative.sliced(1) : relative);
}

QString lastComponent(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    return trimmed == u'/' ? trimmed : trimmed.sliced(trimmed.lastIndexOf(u'/') + 1);
}

QString parent(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    // The cut keeps the slash, so "/a" gives "/", while a bare "a" gives an empty string.
    return withoutTrailingSlashes(trimmed.left(trimmed.lastIndexOf(u'/') + 1));
}

QString extension(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.sliced(dot + 1) : QString();
}

QString stem(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QString standardized(const QString& path)
{
    // Qt keeps a ".." above the root, which is the root itself.
    QString clean = QDir::cleanPath(path);
    // Each round drops one "..": "/../../a" becomes "/../a", then "/a".
    while (clean == "/.." || clean.startsWith("/../"))
        clean = clean.size() == 3 ? "/" : clean.sliced(3);
    return clean;
}

QString resolved(const QString& path)
{
    CALLED_ON(worker);
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(path.toStdString(), error);
    // On an error the path is only tidied as text, and the caller isn't told.
    return standardized(error ? path : QString::fromStdString(real.string()));
}

bool isWithin(const QString& path, const QString& folder)
{
    const QString root = withoutTrailingSlashes(folder);
    if (root.isEmpty() || !path.startsWith(root))
        return false;
    // The slash after the root keeps "/a/bc" out of "/a/b"; "/" itself has no second slash to look
    // for.
    return path.size() == root.size() || root == u'/' || path.at(root.size()) == u'/';
}

QString abbreviatingHome(const QString& path)
{
    const QString folder = home();
    // With "/" as home, "/etc" would turn into "~etc".
    return folder != u'/' && isWithin(path, folder) ? u'~' + path.sliced(folder.size()) : path;
}

QString expandingHome(const QString& path)
{
    // "~name" stays as it is, since only the user's own home is known here.
    return path == u'~' || path.startsWith("~/") ? join(home(), path.sliced(1)) : path;
}

} // namespace lumvane::Paths
