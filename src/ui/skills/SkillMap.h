#pragma once

#include "ui/kit/Stack.h"
#include "ui/skills/SkillMapLayout.h"

namespace lumvane {

class LocalSessionStore;

// A picture of how the coding agents reach the skills of one scan. It belongs in a scroll area, of which
// `visibleHeight` is in sight.
class SkillMap : public View {
public:
    SkillMap(Skills::Inventory inventory, Live<SkillFocus> focus, const LocalSessionStore& local,
             Live<int> visibleHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* adopt(const Child& child);
    Child tile(const Skills::Agent& agent, const LocalSessionStore& local) const;
    Child label(const Skills::Skill& skill) const;
    void arrange();

    const Skills::Inventory m_inventory;
    Live<SkillFocus> m_focus;
    Live<int> m_visibleHeight;
    QWidget* m_hub;
    QHash<QString, QWidget*> m_tiles;
    QHash<QString, QWidget*> m_labels;
    QList<SkillMapLayout::Line> m_lines;
};

} // namespace lumvane
