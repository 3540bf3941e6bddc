#pragma once

#include "core/skills/Skills.h"
#include "ui/kit/Stack.h"
#include "ui/skills/SkillFocus.h"
#include "ui/skills/SkillsView.h"

namespace lumvane {

class SkillsStore;

// Explains the agent or skill of one scan that is in focus, or else lists the agents. Sharing starts here.
class SkillPanel : public View {
public:
    SkillPanel(const SkillsView::Needs& needs, SkillsStore& store, Skills::Inventory inventory, Live<SkillFocus> focus);

private:
    Stack content(const SkillFocus& focus) const;
    Stack agents() const;
    Stack agent(const Skills::Agent& agent) const;
    Stack skill(const Skills::Skill& skill) const;
    Child agentRow(const Skills::Agent& agent) const;
    Child shareButton(const QString& title, const QList<Skills::Skill>& skills) const;
    Action focusing(const SkillFocus& target) const;

    SkillsView::Needs m_needs;
    SkillsStore& m_store;
    const Skills::Inventory m_inventory;
    Live<SkillFocus> m_focus;
};

} // namespace lumvane
