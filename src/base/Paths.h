#pragma once

#include <QString>

// Paths as text. Only resolved() looks at the disk.
namespace lumvane::Paths {

QString home();
QString configHome(); // $XDG_CONFIG_HOME or ~/.config, and so on
QString dataHome();
QString cacheHome();

QString join(const QString& folder, const QString& relative);
QString lastComponent(const QString& path); // trailing slashes don't count; "/" for the root
QString parent(const QString& path);
QString extension(const QString& path); // after the last dot of the name; a leading dot starts none
QString stem(const QString& path); // the name without its extension

QString standardized(const QString& path); // without ".", ".." and doubled or trailing slashes
QString resolved(const QString& path); // also through links, as far as the path exists; for workers

// Whether `path` is `folder` or lies beneath it, by whole components.
bool isWithin(const QString& path, const QString& folder);

QString abbreviatingHome(const QString& path); // "~/src"
QString expandingHome(const QString& path);

} // namespace lumvane::Paths
