#pragma once

#include <QStringList>

namespace lumvane {
class Uuid;
struct RuntimeTerminal;
} // namespace lumvane

// What the user keeps at the top of the sidebar, in order. A key is a kind, a colon and an id; it stays until it is
// unpinned, whatever becomes of its thing.
namespace lumvane::Pins {

// Can be watched.
QStringList keys();

void toggle(const QString& key);
// Changes places with the key that many rows further down, if there is one.
void move(const QString& key, int by);

QString project(const QString& path);
QString session(const QString& id);
// Its conversation's key once that is known, so that the pin follows the conversation wherever it runs.
QString terminal(const RuntimeTerminal& terminal);
QString agent(const Uuid& id);
QString computer(const Uuid& id);
QString workspace(const Uuid& id);

QString kind(const QString& key);
QString id(const QString& key);

} // namespace lumvane::Pins
