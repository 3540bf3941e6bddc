#pragma once

#include "base/Task.h"

#include <QUrl>

// Sends the user to a page in the browser and waits for the link that brings them back. Main thread only.
namespace lumvane::cloud::WebAuth {

// Gives the callback link. Throws Cancelled when a newer wait for the same scheme and state takes its place.
Task<QUrl> start(QUrl url, QString scheme, std::optional<QString> state = {}, Duration timeLimit = 600s);

// Offers an incoming link to those who wait; false when it is for none of them.
bool handle(const QUrl& link);

void cancelAll();

// Whether a sign-in in the browser is open.
bool isWaiting();

} // namespace lumvane::cloud::WebAuth
