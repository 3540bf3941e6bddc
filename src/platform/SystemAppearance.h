#pragma once

#include <QObject>
#include <QProperty>

class QDBusVariant;

namespace lumvane {

// How the desktop wants applications to look. Both answers can be watched, and are false until it has said otherwise.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    SystemAppearance();

    bool isDark() const { return m_dark; }
    bool reducesMotion() const { return m_reducedMotion.value() || m_withoutAnimations.value(); }

private Q_SLOTS:
    void take(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QProperty<bool> m_dark;
    QProperty<bool> m_reducedMotion;
    QProperty<bool> m_withoutAnimations;
};

} // namespace lumvane
