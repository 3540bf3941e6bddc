#pragma once

#include "base/TaskScope.h"
#include "core/skills/Skills.h"

#include <QProperty>

#include <functional>

namespace lumvane {

// The coding agents' skills as last scanned, and the sharing of them. A share runs to its end also when the store
// goes. Getters can be watched.
class SkillsStore {
public:
    std::optional<Skills::Inventory> inventory() const { return m_inventory; }
    bool sharing() const { return m_sharing; }
    QString notice() const { return m_notice; } // what the last share did

    // Scans the disk again; `then` runs once the new inventory is in.
    void load(std::function<void()> then = {});

    // Stops at the first skill that fails, and then scans again.
    void share(const QList<Skills::Skill>& skills);

private:
    QProperty<std::optional<Skills::Inventory>> m_inventory;
    QProperty<bool> m_sharing;
    QProperty<QString> m_notice;
    TaskScope m_scope;
};

} // namespace lumvane
