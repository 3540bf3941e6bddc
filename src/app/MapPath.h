#pragma once

#include <QString>

#include <optional>

// The links by which maps and charts name what runs on this computer: "/local/terminal/m1%2F7".
namespace lumvane::MapPath {

struct Local {
    QString kind; // "terminal", "session" or "run"
    QString id;

    bool operator==(const Local&) const = default;
};

QString path(const QString& kind, const QString& id);
std::optional<Local> local(const QString& path);

} // namespace lumvane::MapPath
