#pragma once

#include "base/Task.h"

#include <QUrl>

#include <optional>

// Where the links and images of an agent's message lead. An address is as the agent wrote it.
namespace lumvane::MarkdownLink {

// The absolute path that it names; nothing for an address with a scheme other than "file", or without a folder.
std::optional<QString> path(const QString& address, const std::optional<QString>& folder);
// A web or mail address, or a file that exists, perhaps once its line and column are dropped. Looks at the disk: for
// workers.
std::optional<QUrl> target(const QString& address, const std::optional<QString>& folder);
// Finds the target on a worker, then opens it. A file is only ever shown in its folder, never opened.
Task<> open(QString address, std::optional<QString> folder);

} // namespace lumvane::MarkdownLink
