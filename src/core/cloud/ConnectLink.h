#pragma once

#include "base/Task.h"
#include "core/cloud/ConnectApp.h"

#include <QUrl>

namespace lumvane::cloud {

// How a setup prompt gets to its app: inside the link, or pasted by the user where the link, if any, leads.
struct ConnectLaunch {
    enum class Kind { prefilled, pasted };

    Kind kind = Kind::pasted;
    std::optional<QUrl> link = {};

    bool operator==(const ConnectLaunch&) const = default;
};

namespace ConnectLink {

bool hasKey(const QString& text);

// A name for the prompt that doesn't show its key.
QString label(const QString& prompt);

// Opens nothing. A prompt with an agent's key may go into an app's link, never into a web address.
ConnectLaunch launch(const ConnectApp& app, const QString& prompt, const std::function<bool(const QUrl&)>& opens);

// The same, asking the desktop which links it opens.
Task<ConnectLaunch> launch(ConnectApp app, QString prompt);

} // namespace ConnectLink

} // namespace lumvane::cloud
