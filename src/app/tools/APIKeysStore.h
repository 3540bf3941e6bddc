#pragma once

#include "base/Deferred.h"
#include "base/TaskScope.h"

#include <QProperty>
#include <QStringList>

#include <functional>

namespace lumvane {

// The saved API keys by label, the one that new sessions get, and the one being typed. The Keychain may take its
// time, so it does one thing at once, and ignores an action asked for meanwhile: the buttons stay enabled, which keeps
// the focus where the keys pressed them. Getters and public properties can be watched.
class APIKeysStore {
public:
    QProperty<QString> label;
    QProperty<QString> value;

    QStringList labels() const { return m_labels; }
    QString selected() const; // empty for none
    QString message() const { return m_message; }
    bool canUseSelected() const { return !selected().isEmpty(); }
    bool canSave() const;

    // Also gives up a selection whose key is gone.
    void load();
    // Resolves once `load` has read the labels, or failed to.
    Task<> loaded() const { return m_loaded.wait(); }
    void select(const QString& chosen);
    void checkSelected();
    void removeSelected();
    void save();

    // The key saved under that label, to hand to a session.
    static Task<QString> secret(QString label);

private:
    void perform(Task<> (APIKeysStore::*work)());
    Task<> loading();
    Task<> checking();
    Task<> removing();
    Task<> saving();
    // Shows labels read again, unless the store is gone by then.
    std::function<void(QStringList)> listing();

    QProperty<QStringList> m_labels;
    QProperty<QString> m_message;
    QProperty<bool> m_busy;
    Deferred<> m_loaded;
    TaskScope m_scope;
};

} // namespace lumvane
