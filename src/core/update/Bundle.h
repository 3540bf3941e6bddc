#pragma once

#include "base/Json.h"

// The application's relocatable folder, "Lumvane/", known by its manifest.
namespace lumvane::Bundle {

inline constexpr char identifier[] = "ai.lumvane.desktop";

struct Manifest {
    QString identifier;
    QString version;
    std::optional<bool> updates; // only a release's copy replaces itself

    LUMVANE_RECORD(Manifest, identifier, version, updates)
};

// The folder above the running program's.
QString running();
QString program(const QString& bundle);

// Nothing unless the folder itself, not a link to one, holds Lumvane's manifest and program.
std::optional<Manifest> manifest(const QString& bundle);

// Why the copy there can't replace itself; nothing when it can. Every file of a bundle but its manifest has Lumvane in
// its name, and a folder that holds any other is never replaced.
std::optional<QString> installBlocker(const QString& bundle);

// Exchanges two bundles in one step; across volumes `target` becomes a copy of `fresh`. A Failure changes nothing.
void exchange(const QString& fresh, const QString& target);

} // namespace lumvane::Bundle
