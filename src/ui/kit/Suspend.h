#pragma once

class QWidget;

namespace lumvane {

// Disables a field while what was typed into it is on its way. `holder` keeps the focus meanwhile, as the next control
// would take a second Return for itself, and hands it back afterwards.
void setSuspended(QWidget* field, QWidget* holder, bool suspended);

} // namespace lumvane
