/*
 * Looks up a cloud session's status in a table of theme colours that is built on the first call
 * and kept for later ones.
 */
#pragma once

#include "core/cloud/SessionRow.h"
#include "ui/kit/Theme.h"

namespace lumvane::SessionColors {

// The colour of a cloud session's status.
inline Color color(const Word<cloud::SessionRow::Status>& status)
{
    using Status = cloud::SessionRow::Status;
    static const QHash<Status, Color> colors{{Status::running, Theme::grass},
                                             {Status::queued, Theme::gold},
                                             {Status::failed, Theme::coral},
                                             {Status::succeeded, Theme::ink}};
    // A status without an entry in the table takes the muted colour.
    return status.valueIn(colors, Theme::muted);
}

} // namespace lumvane::SessionColors
