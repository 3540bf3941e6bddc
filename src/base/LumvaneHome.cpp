/*
 * Resolves paths under the shared folder and reads the machine's id out of its config.json.
 */
#include "base/LumvaneHome.h"

#include "base/Environment.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"

namespace lumvane::LumvaneHome {

QString url()
{
    return environmentValue("LUMVANE_HOME").value_or(Paths::join(Paths::home(), ".lumvane"));
}

QString path(const QString& relative)
{
    return Paths::join(url(), relative);
}

std::optional<QString> linkedMachineID()
{
    const auto config = Json::parseObject(Files::read(path("config.json")).value_or(""));
    return config ? machineID(*config) : std::nullopt;
}

std::optional<QString> machineID(const QJsonObject& config)
{
    // In Qt, looking up a key in a missing object gives an undefined value, so "machine" needs no
    // check first.
    return Json::string(config["machine"]["id"]);
}

} // namespace lumvane::LumvaneHome
