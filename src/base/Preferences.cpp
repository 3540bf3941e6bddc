#include "base/Preferences.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"

#include <QFile>

namespace lumvane {
namespace {

constexpr int ownerOnly = 0600;

// Gives the new name, or nothing when the file couldn't be moved.
std::optional<QString> setAside(const QString& path)
{
    QString name = path + ".damaged";
    for (int number = 2; Files::exists(name); ++number)
        name = path + ".damaged-" + QString::number(number);
    return QFile::rename(path, name) ? std::optional(name) : std::nullopt;
}

} // namespace

Preferences& Preferences::shared()
{
    CALLED_ON(main);
    static Preferences preferences;
    return preferences;
}

QString Preferences::path()
{
    return Paths::join(Paths::configHome(), "lumvane/preferences.json");
}

void Preferences::set(const QString& key, const QJsonValue& value)
{
    const QJsonValue wanted = value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
    if (m_values.value(key) == wanted)
        return;
    m_values.insert(key, wanted);
    saveOrRetry(true);
}

void Preferences::saveOrRetry(bool tell)
{
    try {
        save();
        m_retry.stop();
        return;
    } catch (const Failure& failure) {
        if (tell) {
            qWarning().noquote() << failure.message;
            if (onSaveFailure)
                onSaveFailure(failure.message);
        }
    }
    // A full disk or a read-only folder usually passes, so what the user changed is saved once it can be.
    if (!m_retry.active())
        m_retry.start(retryAfter, [this] { saveOrRetry(false); }, Poller::First::afterInterval);
}

void Preferences::reload()
{
    const auto values = Json::parseObject(Files::read(path()).value_or(""));
    m_values = values.value_or(QJsonObject());
    m_retry.stop(); // what is read now needs no retry of what was changed before
    m_damagedFileRemains = false;
    if (!values && Files::exists(path())) {
        m_setAside = setAside(path());
        m_damagedFileRemains = !m_setAside;
    }
    for (const auto& update : m_updates)
        update();
}

void Preferences::save()
{
    if (m_damagedFileRemains)
        throw Failure("Settings aren't saved, because " + Paths::abbreviatingHome(path()) + " can't be read.");
    Files::write(path(), Json::pretty(m_values), Files::exists(path()) ? std::nullopt : std::optional(ownerOnly));
}

} // namespace lumvane
