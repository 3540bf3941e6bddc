/*
 * Moves the focus to the holder before disabling the field, and back only if it is still there.
 */
#include "ui/kit/Suspend.h"

#include <QWidget>

namespace lumvane {

void setSuspended(QWidget* field, QWidget* holder, bool suspended)
{
    if (suspended)
        holder->setFocus();
    field->setEnabled(!suspended);
    if (!suspended && holder->window()->focusWidget() == holder)
        field->setFocus();
}

} // namespace lumvane
