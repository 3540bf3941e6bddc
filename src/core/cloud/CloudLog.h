#pragma once

#include <QLoggingCategory>

namespace lumvane {

// What this area's readers skipped or refused, at debug level: which reader, what kind of thing, and the file's name
// where that is no secret; never what it holds.
Q_DECLARE_LOGGING_CATEGORY(cloudLog)

// How sign-in goes: the browser round trip, Google's answer, the session's renewal. Never give it a token, code,
// nonce, state or link.
Q_DECLARE_LOGGING_CATEGORY(signinLog)

} // namespace lumvane
