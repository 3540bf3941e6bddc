#pragma once

#include <QString>

#include <optional>

// The folder that the application, the command-line tool and the hook scripts share.
namespace lumvane::LumvaneHome {

// $LUMVANE_HOME or ~/.lumvane. Whoever writes into it creates it.
QString url();
QString path(const QString& relative);

// The id under which the command-line tool linked this computer to a workspace.
std::optional<QString> linkedMachineID();

} // namespace lumvane::LumvaneHome
