#pragma once

#include "base/Word.h"
#include "wire/EventType.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace lumvane {

// Something that happened to a terminal, pushed by the runtime.
struct RuntimeEvent {
    // What the event tells of its terminal, as the runtime names it; a runtime of another version may name more.
    using Type = EventType;

    qint64 seq = 0;
    Word<Type> type;
    std::optional<QString> terminal = {};
    QJsonValue data = QJsonValue::Undefined;
};

} // namespace lumvane
