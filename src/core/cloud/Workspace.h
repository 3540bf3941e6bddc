#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A workspace that the signed-in user belongs to.
struct Workspace {
    Uuid id;
    QString name;
    std::optional<QString> kind;
    std::optional<QString> role;
    std::optional<bool> groupChat;
    LUMVANE_RECORD(Workspace, id, name, kind, role, groupChat)

    bool isPersonal() const { return kind == "personal"; }
    bool isGroupChat() const { return groupChat == true; }
    QString label() const { return isPersonal() ? "Personal workspace" : name; }

    // Relative to the site's address.
    QString settingsPath() const { return "/w/" + id.lower() + "/settings" + (isGroupChat() ? "#team" : ""); }
};

} // namespace lumvane::cloud
