#pragma once

#include <QStringList>

// The wording that the project and worktree pages share.
namespace lumvane::ProjectText {

QString size(qint64 bytes); // "0 KB" for nothing
QString percent(double value); // "<1%", "12%"

// Those that aren't empty, with a dot between them.
QString joined(QStringList parts);

// "github.com/me/shop" for both of its usual addresses.
QString shortRemote(QString address);

} // namespace lumvane::ProjectText
