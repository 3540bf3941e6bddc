#pragma once

#include "ui/art/KinnArt.h"

// The looks that the user can choose from, by look key: a runtime, "/" and an index.
namespace lumvane::LocalLook {

QStringList all();

// The person of a look key; that of "other/0" when the key names nobody.
std::optional<KinnArt::Look> kinn(const QString& id);

} // namespace lumvane::LocalLook
