#pragma once

#include <QString>

// Which parts of the sidebar the user has opened or closed, kept across launches.
namespace lumvane::Folds {

// Can be watched.
bool isOpen(const QString& key, bool byDefault = true);
void setOpen(const QString& key, bool open);

QString section(const QString& title);
QString project(const QString& path);

} // namespace lumvane::Folds
