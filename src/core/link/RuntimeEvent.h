#pragma once

#include "base/Word.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace lumvane {

// Something that happened to a terminal, pushed by the runtime.
struct RuntimeEvent {
    // What the event tells of its terminal; a runtime of another version may name more.
    enum class Type { created, restarted, removed, finished, status, turn, title, labels, foreground, keep };

    qint64 seq = 0;
    Word<Type> type;
    std::optional<QString> terminal = {};
    QJsonValue data = QJsonValue::Undefined;
};
LUMVANE_ENUM(RuntimeEvent::Type, created, restarted, removed, finished, status, turn, title, labels, foreground, keep)

} // namespace lumvane
