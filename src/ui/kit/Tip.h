#pragma once

#include "base/Task.h"
#include "ui/kit/Value.h"

#include <QString>

#include <optional>

class QWidget;

namespace lumvane {

// What appears beside a widget while the pointer rests on it, also when it is disabled.
struct Tip {
    // Fetches a last line each time the tip comes up.
    using Now = std::function<Task<std::optional<QString>>()>;

    Value<QString> title;
    Value<QString> detail;
    QString keys;
    Now now;

    static void attach(QWidget* widget, Tip tip);
    // Tells when the pointer enters and leaves `widget`.
    static void onHover(QWidget* widget, std::function<void(bool)> hovering);
};

} // namespace lumvane
