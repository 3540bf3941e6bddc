#pragma once

#include "app/SkillsStore.h"
#include "ui/kit/Page.h"
#include "ui/skills/SkillFocus.h"

namespace lumvane {

class AppModel;

// The Skills page: which coding agent can use which skill, and sharing them all through one folder.
class SkillsView : public Page {
public:
    explicit SkillsView(AppModel& model);

private:
    Child mapAndPanel(AppModel& model);

    SkillsStore m_store;
    Live<SkillFocus> m_focus;
};

} // namespace lumvane
