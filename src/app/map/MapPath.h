#pragma once

#include "base/Word.h"

#include <QString>

#include <optional>

// The links by which maps and charts name what runs on this computer: "/local/terminal/m1%2F7".
namespace lumvane::MapPath {

// What a link names: a terminal of ours, a session started elsewhere, or a run of the hosted workspace.
enum class Kind { terminal, session, run };
LUMVANE_ENUM(Kind, terminal, session, run)

struct Local {
    Word<Kind> kind; // a page's link may name a kind that this copy doesn't know
    QString id;

    bool operator==(const Local&) const = default;
};

QString path(Kind kind, const QString& id);
std::optional<Local> local(const QString& path);

} // namespace lumvane::MapPath
