/*
 * Builds the rows, the toggle and the texts that the cleanup lists share. Most texts come in as
 * values, so the caller decides what they follow. The helpers that take the store keep a reference
 * to it in their lambdas, so the store must outlive their rows.
 */
#include "ui/projects/CleanupParts.h"

#include "app/projects/ProjectCleanupStore.h"
#include "ui/kit/Kit.h"
#include "ui/projects/ProjectText.h"

namespace lumvane::CleanupParts {

Button& reviewButton(const Live<bool>& open, Action opening)
{
    const auto toggle = [=] {
        // The opening action runs before the flag turns, so it can prepare what the list shows. It
        // is skipped on closing and when none was given.
        if (!*open && opening)
            opening();
        open.set(!*open);
    };
    return make<Button>([=] { return *open ? "Done" : "Review"; }, toggle).minWidth(Width::rowButton);
}

Stack itemRow(const Child& box, const Value<QString>& name, const Child& tags, const Value<QString>& detail,
              const Value<QString>& size, const Child& control)
{
    // Name and detail take the free width and elide in the middle, which keeps both ends of a long
    // path readable. The box and the size are rigid, so they don't give way to a long name.
    return Row{
        Row{box}.rigid().minHeight(Height::box),
        Column{
            FlowRow{make<Text>(name, TextStyle::strong).lines(1, Qt::ElideMiddle), tags}
                .spacing(Space::parts)
                .fillWidth(),
            make<Text>(detail, TextStyle::caption).lines(1, Qt::ElideMiddle),
        }
            .spacing(Space::tileLines)
            .fillWidth(),
        Row{make<Text>(size, TextStyle::detail).equalDigits(), control}.rigid().minHeight(Height::figure),
    }
        .alignTop()
        .spacing(Space::rows)
        .padding(0, Space::parts);
}

Stack checkRow(const Child& box, const Value<QString>& name, const Value<QString>& detail, const Value<QString>& size)
{
    return Row{
        Row{box}.rigid(),
        Column{
            make<Text>(name, TextStyle::compact).medium().lines(1, Qt::ElideMiddle),
            make<Text>(detail, TextStyle::caption).lines(1),
        }
            .spacing(Space::stacked)
            .fillWidth(),
        make<Text>(size, TextStyle::detail).equalDigits().rigid(),
    }
        .spacing(Space::rows)
        .padding(Space::beside, Space::beside, 0, Space::beside);
}

Stack workLine(const ProjectCleanupStore& store)
{
    // The title is asked for through an optional, so an empty work stands in when none runs; the
    // row is then hidden by busy().
    const auto title = [&store] { return store.work().value_or(ProjectCleanupStore::Work()).title + "…"; };
    return Row{make<PixelLoader>(Theme::gold, 3), make<Text>(title, TextStyle::detail).lines(1)}
        .minHeight(Height::label)
        .visibleWhen([&store] { return store.busy(); });
}

QString diskFileEnding(const ProjectCleanupStore& store)
{
    // The full stop is part of the result either way, so the caller's sentence must come without
    // one.
    const auto bytes = store.dockerFileBytes();
    return bytes ? ". Its disk file takes " + ProjectText::size(*bytes) + " on this computer." : ".";
}

} // namespace lumvane::CleanupParts
