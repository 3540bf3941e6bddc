/*
 * Declares the builders of the gallery's two art pages.
 */
#pragma once

#include "ui/kit/Stack.h"

namespace lumvane::gallery {

Child people();
Child town();

} // namespace lumvane::gallery
