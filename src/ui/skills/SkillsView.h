#pragma once

#include "app/tools/SkillsStore.h"
#include "ui/kit/Page.h"
#include "ui/skills/SkillFocus.h"

namespace lumvane {

class LocalSessionStore;
class Navigation;
class ToolsStore;

// The Skills page: which coding agent can use which skill, and sharing them all through one folder.
class SkillsView : public Page {
public:
    // What the skills are found for and shown with.
    struct Needs {
        ToolsStore& tools;
        LocalSessionStore& local;
        Navigation& navigation;
    };

    explicit SkillsView(const Needs& needs);

private:
    Child mapAndPanel(const Needs& needs);

    SkillsStore m_store;
    Live<SkillFocus> m_focus;
};

} // namespace lumvane
