#pragma once

#include "base/Environment.h"
#include "base/Task.h"

#include <QUrl>

// Finds the runtime program, and installs the version that this build of the application is pinned to.
namespace lumvane::RuntimeInstall {

struct Archive {
    QUrl url; // on the web or a local file
    QString sha256; // in lowercase hexadecimal; empty when there is no runtime for this kind of computer
};

QString version();

// The archive of that version: on the site when one is configured, else the copy beside the application.
Archive pinnedArchive();

QString binDir(const Environment& environment);
std::optional<QString> find(const Environment& environment);

// Runs the program and blocks, so call it through background().
std::optional<QString> installedVersion(const QString& program);

bool isOutdated(const QString& installed, const QString& pinned);

// Gives the installed program. Nothing of the archive touches the disk unless its digest is right.
Task<QString> install(Environment environment, Archive archive = pinnedArchive());

} // namespace lumvane::RuntimeInstall
