#pragma once

#include <QLoggingCategory>

namespace lumvane {

// What this area's readers skipped or refused, at debug level: which reader, what kind of thing, and the file's name
// where that is no secret; never what it holds. Sign-in reports here
// too: never give it a token, code, state or link.
Q_DECLARE_LOGGING_CATEGORY(cloudLog)

} // namespace lumvane
