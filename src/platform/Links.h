#pragma once

#include <QUrl>

// Links that other applications open.
namespace lumvane::Links {

// Hands the link to its application, or to the browser. False when the desktop refuses.
bool open(const QUrl& link);

// Whether an application has registered the link's scheme. Ask before opening a link that holds a secret: one with an
// unknown scheme may go to the browser. Blocks: for worker threads.
bool hasHandler(const QUrl& link);

} // namespace lumvane::Links
