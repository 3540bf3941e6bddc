#pragma once

#include "base/Task.h"

// The sprites that the site draws for the workspace's agents and users.
namespace lumvane::cloud::SpriteImages {

// The image file; empty when no site is set, or it cannot be reached, or it answers with an error.
Task<QByteArray> fetch(QString seed, QString runtime, int size, CancelToken token = {});

} // namespace lumvane::cloud::SpriteImages
