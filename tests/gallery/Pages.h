/*
 * Declares the gallery's list of named pages and their builders.
 */
#pragma once

#include "ui/kit/Stack.h"

namespace lumvane::gallery {

struct Entry {
    QString name;
    Child (*build)();
};

const QList<Entry>& pages();

} // namespace lumvane::gallery
