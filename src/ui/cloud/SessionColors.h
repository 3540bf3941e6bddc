#pragma once

#include "ui/kit/Theme.h"

namespace lumvane::SessionColors {

// The colour of a cloud session's status.
inline Color color(const QString& status)
{
    static const QHash<QString, Color> colors{
        {"running", Theme::grass}, {"queued", Theme::gold}, {"failed", Theme::coral}, {"succeeded", Theme::ink}};
    return colors.value(status, Theme::muted);
}

} // namespace lumvane::SessionColors
