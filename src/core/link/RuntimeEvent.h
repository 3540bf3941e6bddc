#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace lumvane {

// Something that happened to a terminal, pushed by the runtime.
struct RuntimeEvent {
    qint64 seq = 0;
    QString type;
    std::optional<QString> terminal = {};
    QJsonValue data = QJsonValue::Undefined;
};

} // namespace lumvane
