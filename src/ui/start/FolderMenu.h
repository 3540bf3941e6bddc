#pragma once

#include "ui/kit/Button.h"

namespace lumvane {

// Shows and changes the folder of the next session: one of the user's projects, or any other.
class FolderMenu : public Button {
public:
    // `projects` are read as the menu opens. `browsed` runs when the desktop's dialog has closed, whether or not a
    // folder was chosen in it.
    explicit FolderMenu(std::function<QStringList()> projects, Action browsed = {});

    void browse();

    // The chosen folder, with home as "~".
    static QString shortPath();

private:
    Action m_browsed;
};

} // namespace lumvane
