/*
 * Answers small questions about a computer's tools and their models, giving false, nothing or an
 * empty list where the report is silent.
 */
#include "core/cloud/ComputerTools.h"

#include "base/Lists.h"
#include "base/Strings.h"

namespace lumvane::cloud {

bool ComputerTools::Tool::outdated() const
{
    // Compared by number, not by letter, so 1.10 counts as newer than 1.9.
    return version && latest && Strings::compareNumerically(*latest, *version) > 0;
}

std::optional<ModelDetail> ToolModelList::detail(const QString& modelID) const
{
    return details ? Lists::find(*details, &ModelDetail::id, modelID) : std::nullopt;
}

QList<ModelDetail> ToolModelList::free() const
{
    return details ? Lists::filtered(*details, &ModelDetail::free) : QList<ModelDetail>();
}

std::optional<bool> ToolModelList::hasKey(const QString& modelID) const
{
    // The provider is the part before the first slash: "acme/large" looks up "acme".
    const QStringList pieces = modelID.split(u'/', Qt::SkipEmptyParts);
    return providers && !pieces.isEmpty() ? providers->value(pieces.first()) : std::nullopt;
}

} // namespace lumvane::cloud
