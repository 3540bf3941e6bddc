#pragma once

#include <QUrl>

#include <optional>

namespace lumvane::BrowserAddress {

// The web address for what was typed into the browser's field. A bare port is a server on this computer.
std::optional<QUrl> url(const QString& typed);

} // namespace lumvane::BrowserAddress
