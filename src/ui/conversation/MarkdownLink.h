#pragma once

#include <QUrl>

#include <optional>

// Where the links and images of an agent's message lead. An address is as the agent wrote it.
namespace lumvane::MarkdownLink {

// The absolute path that it names; nothing for an address with a scheme other than "file", or without a folder.
std::optional<QString> path(const QString& address, const std::optional<QString>& folder);
// A web or mail address, or a file that exists, perhaps once its line and column are dropped.
std::optional<QUrl> target(const QString& address, const std::optional<QString>& folder);
// A file is only ever shown in its folder, never opened.
void open(const QString& address, const std::optional<QString>& folder);

} // namespace lumvane::MarkdownLink
