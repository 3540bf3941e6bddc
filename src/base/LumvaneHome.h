#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The folder that the application, the command-line tool and the hook scripts share.
namespace lumvane::LumvaneHome {

// $LUMVANE_HOME or ~/.lumvane. Whoever writes into it creates it.
QString url();
QString path(const QString& relative);

// The id under which the command-line tool linked this computer to a workspace: of the file, or of its `config`.
// Without one, this computer is not linked, whatever else the file holds.
std::optional<QString> linkedMachineID();
std::optional<QString> machineID(const QJsonObject& config);

} // namespace lumvane::LumvaneHome
