#pragma once

#include "base/Lists.h"
#include "ui/kit/Toggle.h"

#include <QSet>

namespace lumvane {

// Which items of a list are ticked, by key, so that the ticks survive a rescan. Copies share them.
template <class T>
class Ticks {
public:
    explicit Ticks(QString T::* key)
        : m_key(key)
    {
    }

    QString T::* key() const { return m_key; }
    bool isEmpty() const { return m_ticked->isEmpty(); }
    QList<T> among(const QList<T>& items) const
    {
        return Lists::filtered(items, [this](const T& item) { return m_ticked->contains(item.*m_key); });
    }

    void set(const QList<T>& items) const
    {
        m_touched.set(true);
        tick(items);
    }
    // Unticks everything, as after a cleanup: the suggestion holds again unless the user had chosen.
    void clear() const { tick({}); }
    // Only until the user has made a choice.
    void suggest(const QList<T>& items) const
    {
        if (!*m_touched)
            tick(items);
    }

    CheckBox& box(const Live<T>& item, const Value<QString>& name, const Value<bool>& allowed = true) const
    {
        const QString id = (*item).*m_key;
        const auto write = [id, ticked = m_ticked, touched = m_touched](bool on) {
            touched.set(true);
            ticked.set(on ? *ticked + QSet{id} : *ticked - QSet{id});
        };
        const auto read = [id, allowed, ticked = m_ticked] { return ticked->contains(id) && allowed(); };
        return make<CheckBox>("", Binding<bool>(read, write)).named(name).enabledWhen(allowed);
    }

private:
    void tick(const QList<T>& items) const
    {
        const QStringList keys = Lists::mapped(items, m_key);
        m_ticked.set({keys.begin(), keys.end()});
    }

    QString T::* m_key;
    Live<QSet<QString>> m_ticked;
    Live<bool> m_touched;
};

} // namespace lumvane
