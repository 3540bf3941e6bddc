#pragma once

#include "base/Json.h"
#include "base/Preferences.h"

#include <QProperty>

namespace lumvane {

// One typed, observable preference, saved as it is set. A stored value of another type reads as the default.
// Settings live as long as the process: they are declared in Settings.h.
template <typename T>
class Setting {
public:
    explicit Setting(const char* key, T fallback = {})
        : m_key(key)
        , m_fallback(std::move(fallback))
    {
        load();
        Preferences::shared().onReload([this] { load(); });
    }
    Q_DISABLE_COPY_MOVE(Setting)

    T value() const { return m_value.value(); }
    // Whether the file holds a value for it, even one of another type, which reads as the default.
    bool isStored() const
    {
        const QJsonValue stored = Preferences::shared().value(m_key);
        return !stored.isUndefined() && !stored.isNull();
    }
    T operator()() const { return value(); }

    // The value is taken before it is saved, as a save may bring in what the file holds besides and reload it.
    void setValue(T value)
    {
        const QJsonValue encoded = Json::encode(value);
        m_value = std::move(value);
        Preferences::shared().set(m_key, encoded);
    }

    // Forgets the stored value.
    void reset()
    {
        m_value = m_fallback;
        Preferences::shared().set(m_key, QJsonValue());
    }

private:
    void load() { m_value = Json::tryDecode<T>(Preferences::shared().value(m_key)).value_or(m_fallback); }

    QString m_key;
    T m_fallback;
    QProperty<T> m_value;
};

} // namespace lumvane
