#pragma once

#include <QString>

// The copy of a file of the user's as it was before Lumvane first changed it, kept beside it.
namespace lumvane::Backups {

// The same path with ".before-lumvane" appended.
QString of(const QString& file);

// Call before every change: only the first one copies the file, with its mode. A file that is missing or empty holds
// nothing to keep; it is remembered instead, so that what Lumvane writes into it never becomes its backup. A copy
// that can't be made stops nothing.
void keepFirst(const QString& file);

} // namespace lumvane::Backups
