/*
 * Turns a tool's model list and a search into the flat lines of the picker: the default, then free
 * models, then the rest. The default is listed whatever the search is.
 */
#include "ui/cloud/ModelChoices.h"

#include "base/Lines.h"
#include "base/Lists.h"

namespace lumvane {

ModelChoices ModelChoices::matching(const cloud::ToolModelList& list, const QString& query)
{
    using Kind = Line::Kind;
    const QString term = Lines::trimmed(query);
    const auto matches = [&](const QString& text) { return text.contains(term, Qt::CaseInsensitive); };
    const auto free = Lists::filtered(
        list.free(), [&](const cloud::ModelDetail& model) { return matches(model.name) || matches(model.id); });

    // Counted into `matches` before the free models are taken out of `ids` and before the cut
    // below.
    QStringList ids = Lists::filtered(list.models, matches);
    ModelChoices choices{.lines = {{Kind::ownDefault, "The tool's own default"}}, .matches = ids.size()};
    if (!free.isEmpty())
        choices.lines << Line{Kind::heading, "Free, no account needed"};
    for (const cloud::ModelDetail& model : free) {
        choices.lines << Line{Kind::free, model.name, model.id};
        ids.removeAll(model.id);
    }
    if (!free.isEmpty() && !ids.isEmpty())
        choices.lines << Line{Kind::heading, "All models"};

    // Only an explicit false marks a line as having no key.
    auto others =
        Lists::mapped(ids, [&](const QString& id) { return Line{Kind::model, id, id, list.hasKey(id) == false}; });
    // Partitioned before the cut, so that lines without a key are the first to be dropped. Within
    // both groups the order of the tool's list stays.
    std::ranges::stable_partition(others, std::not_fn(&Line::noKey));
    choices.lines << others.mid(0, mostModels);
    return choices;
}

} // namespace lumvane
