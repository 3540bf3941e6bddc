/*
 * Makes and parses UUIDs, checking the whole text against a pattern first because
 * QUuid::fromString() also accepts braces.
 */
#include "base/Uuid.h"

#include "base/Regex.h"

namespace lumvane {

Uuid Uuid::random()
{
    Uuid id;
    id.m_value = QUuid::createUuid();
    return id;
}

std::optional<Uuid> Uuid::parse(const QString& text)
{
    static const Regex form("[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}");
    if (!form.matchesWhole(text))
        return std::nullopt;
    Uuid id;
    id.m_value = QUuid::fromString(text);
    return id;
}

} // namespace lumvane
