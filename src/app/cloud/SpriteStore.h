#pragma once

#include "base/Task.h"

#include <QImage>

// The site's pictures of the workspace's agents and users, for the views that show them. Those kept are fetched once,
// so that every view of one shares one image, and with it the shadows and sizes made from it.
namespace lumvane::SpriteStore {

// Null when no site is set, or it cannot be reached, or it answers with an error; then the next call asks again.
Task<QImage> image(QString seed, QString runtime, int size, CancelToken token = {});
// The same, asked of the site every time and kept nowhere.
Task<QImage> fetched(QString seed, QString runtime, int size, CancelToken token = {});

} // namespace lumvane::SpriteStore
