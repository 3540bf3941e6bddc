/*
 * Keeps one map of open flags in the settings, where the prefixes stop a section's title from
 * clashing with a project's path.
 */
#include "ui/sidebar/Folds.h"

#include "base/Settings.h"
#include "base/Watch.h"

namespace lumvane::Folds {

bool isOpen(const QString& key, bool byDefault)
{
    // A key never set follows the caller's default, and asking stores nothing.
    return settings().sidebarFolds().value(key, byDefault);
}

void setOpen(const QString& key, bool open)
{
    modify(settings().sidebarFolds, [&](auto& folds) { folds[key] = open; });
}

QString section(const QString& title)
{
    return "section:" + title;
}

QString project(const QString& path)
{
    return "project:" + path;
}

} // namespace lumvane::Folds
