/*
 * Keeps the sidebar's pins as an ordered list of text keys in the settings. One group of functions
 * builds keys, toggle() and move() change the list, and kind() and id() take a key apart.
 */
#include "core/agents/Pins.h"

#include "base/Settings.h"
#include "base/Uuid.h"
#include "base/Watch.h"
#include "core/link/RuntimeTerminal.h"

namespace lumvane::Pins {

QStringList keys()
{
    return settings().sidebarPins();
}

void toggle(const QString& key)
{
    modify(settings().sidebarPins, [&](QStringList& pinned) {
        if (!pinned.removeOne(key))
            pinned << key;
    });
}

void move(const QString& key, int by)
{
    const qsizetype from = keys().indexOf(key);
    // Of three pins, the first moved by -1 lands on -1 and the last moved by 1 on 3: both are out
    // of range, so nothing changes.
    const qsizetype to = from + by;
    if (from >= 0 && to >= 0 && to < keys().size())
        modify(settings().sidebarPins, [&](QStringList& pinned) { pinned.swapItemsAt(from, to); });
}

QString project(const QString& path)
{
    return "project:" + path;
}

QString session(const QString& id)
{
    return "session:" + id;
}

QString terminal(const RuntimeTerminal& terminal)
{
    const auto conversation = terminal.conversationID();
    return conversation ? session(*conversation) : QString("terminal:" + terminal.addressKey());
}

QString agent(const Uuid& id)
{
    return "agent:" + id.lower();
}

QString computer(const Uuid& id)
{
    return "computer:" + id.lower();
}

QString workspace(const Uuid& id)
{
    return "workspace:" + id.lower();
}

QString kind(const QString& key)
{
    return key.section(u':', 0, 0);
}

QString id(const QString& key)
{
    // Cuts at the first colon only, so "project:/a:b" gives "/a:b".
    return key.section(u':', 1);
}

} // namespace lumvane::Pins
