#pragma once

#include "ui/kit/RowList.h"

namespace lumvane {

// One row for each item, kept by key: a row is built once and follows its item, so focus, hover and open menus
// survive every update.
template <class T>
class KeyedList : public RowList {
public:
    using Build = std::function<Child(Live<T> item)>;

    // `key` is a field, method or function of the item that gives a text, a Uuid, a number or an enum.
    template <class Key>
    KeyedList(const Value<QList<T>>& items, Key key, Build build)
        : KeyedList(key, std::move(build))
    {
        // Not yet: the modifiers that follow say whether the list is lazy.
        whenAdopted([this, items] { items.follow(this, [this](const QList<T>& now) { setItems(now); }); });
    }

    template <class Key>
    KeyedList(Key key, Build build)
        : m_key([key](const T& item) { return keyText(std::invoke(key, item)); })
        , m_build(std::move(build))
    {
    }

    void setItems(const QList<T>& items)
    {
        const QList<T> old = std::exchange(m_items, items);
        const auto sameKey = [&](const T& left, const T& right) {
            return left == right || m_key(left) == m_key(right);
        };
        if (!std::ranges::equal(old, items, sameKey)) {
            rekey();
            return;
        }
        for (const Shown& shown : std::as_const(m_shown))
            shown.item.set(items[shown.index]);
    }

private:
    struct Shown {
        Live<T> item;
        qsizetype index;
    };

    template <class Key>
    static QString keyText(const Key& key)
    {
        if constexpr (std::is_enum_v<Key> || std::is_integral_v<Key>)
            return QString::number(static_cast<qint64>(key));
        else if constexpr (requires { key.lower(); })
            return key.lower();
        else
            return key;
    }

    void rekey()
    {
        QStringList keys;
        QHash<QString, int> uses;
        for (const T& item : std::as_const(m_items)) {
            QString key = m_key(item);
            // Outside data may repeat a key.
            if (const int earlier = uses[key]++; earlier > 0)
                key += QChar::Null + QString::number(earlier);
            if (const auto shown = m_shown.find(key); shown != m_shown.end()) {
                shown->index = keys.size();
                shown->item.set(item);
            }
            keys << key;
        }
        setKeys(keys);
    }

    QWidget* createRow(qsizetype index) override
    {
        const Live<T> item(m_items.at(index));
        m_shown.insert(keys()[index], {item, index});
        QWidget* built = m_build(item).widget();
        return built ? built : Row{}.widget();
    }

    void forgetRow(const QString& key) override { m_shown.remove(key); }

    std::function<QString(const T&)> m_key;
    Build m_build;
    QList<T> m_items;
    QHash<QString, Shown> m_shown;
};

// Shows a view while there is a value. The view follows the value, and never sees it missing.
template <class T>
class IfPresent : public KeyedList<T> {
public:
    IfPresent(const Value<std::optional<T>>& value, KeyedList<T>::Build build)
        : KeyedList<T>(
              [value] {
                  const std::optional<T> now = value();
                  return now ? QList<T>{*now} : QList<T>();
              },
              [](const T&) { return 0; }, std::move(build))
    {
    }
};

} // namespace lumvane
