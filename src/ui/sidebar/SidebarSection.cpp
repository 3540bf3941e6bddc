/*
 * Makes a foldable block whose open state is kept in Folds and not in the view. The heading's
 * press flips that state, and the chevron and the content both read it, so they change together.
 */
#include "ui/sidebar/SidebarSection.h"

#include "ui/kit/Kit.h"
#include "ui/sidebar/Folds.h"
#include "ui/sidebar/PixelChevron.h"

namespace lumvane {

SidebarSection::SidebarSection(const QString& title, const Child& content, const Child& controls)
{
    // Made from the title alone, so sections with the same title would fold together.
    const QString key = Folds::section(title);
    const auto open = [key] { return Folds::isOpen(key); };
    // The chevron has to be inside the clickable heading: SidebarKeys finds what the Space key
    // should press by looking for a control that holds one.
    const Stack label =
        Row{make<Text>(title, TextStyle::label).lines(1), make<PixelChevron>(open)}.spacing(Space::parts);
    Column{
        Row{make<Clickable>(label, [=] { Folds::setOpen(key, !open()); })
                .flat()
                .padding(Space::items, 0)
                .minHeight(Height::note)
                .fillWidth(),
            controls}
            .spacing(0),
        Column{content}.visibleWhen(open),
    }
        .spacing(Space::stacked)
        .attachTo(this);
    padding(0, Space::group, 0, 0);
}

Child SidebarSection::action(const QString& title, const QString& help, Action run)
{
    // The gap after the button keeps it off the far edge of the heading.
    return Row{
        make<Button>(title, std::move(run)).borderless().fontSize(TextStyle::fine.size).tint(Theme::sky).help(help),
        Gap{Space::cards}}
        .spacing(0);
}

Child SidebarSection::hint(const Value<QString>& text)
{
    return Column{make<Text>(text, TextStyle::detail)}.padding(Space::items, Space::beside);
}

} // namespace lumvane
