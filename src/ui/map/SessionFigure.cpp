/*
 * Stacks a state mark, a sprite and a name tag into one clickable figure. The person's state picks
 * icon, colour and motion from a single table, which the mark and the sprite both look up through
 * functions, not fixed values. The tag's colours depend on the button's own hover state.
 */
#include "ui/map/SessionFigure.h"

#include "base/Names.h"
#include "ui/art/KinnSprite.h"
#include "ui/art/PixelIcon.h"
#include "ui/kit/Kit.h"
#include "ui/map/MapPalette.h"
#include "ui/map/RemoteKinn.h"
#include "ui/map/TownPlan.h"

namespace lumvane {
namespace {

using Person = MapScene::Session;
using State = Person::State;

constexpr int markHeight = 22;
constexpr double strollSpread = 14;

// An empty icon means that no mark is shown, and the colour then has no effect.
struct Bearing {
    QString icon;
    QRgb color;
    KinnMotion motion;
};

const Bearing& bearing(const Person& person)
{
    static const std::map<State, Bearing> table{
        {State::needs, {"alert", MapPalette::needsMark, KinnMotion::hop}},
        {State::working, {"bolt", MapPalette::workingMark, KinnMotion::busy}},
        {State::done, {"check", MapPalette::doneMark, KinnMotion::stand}},
        {State::idle, {{}, 0, KinnMotion::stroll}},
        {State::off, {"zzz", MapPalette::offMark, KinnMotion::still}},
    };
    // `at` throws for a state without a row, so a new state needs an entry in the table.
    return table.at(person.state);
}

Child bubble(const Live<Person>& person)
{
    const auto icon = [=] { return bearing(*person).icon; };
    const auto color = [=] { return std::optional(bearing(*person).color); };
    // The empty square underneath keeps its size while the plate is hidden, so the sprite doesn't
    // shift when a mark comes or goes.
    return Layers(make<View>().fixedSize(markHeight, markHeight))
        .over(Row{make<PixelIcon>(icon, 1.5, color)}
                  .padding(Space::tileLines)
                  .fillColor(Theme::white, Corner::plate)
                  .border(MapPalette::hair)
                  .visibleWhen([=] { return !icon().isEmpty(); }));
}

Child sprite(const Live<Person>& person, double scale)
{
    const auto name = person.of(&Person::name);
    const auto motion = [=] { return bearing(*person).motion; };
    // Checked once, as the figure is built. The getter below reads the program again later, hence
    // its fallback to an empty string.
    if (person->program)
        return make<KinnSprite>(
                   name, [=] { return person->program.value_or(""); }, scale, motion, strollSpread)
            .shadowed();
    return make<RemoteKinn>(person.of(&Person::seed), person.of(&Person::runtime), scale, motion, name);
}

Child nameTag(const Live<Person>& person, const Live<bool>& hovering)
{
    return make<Text>([person] { return Names::shown(person->name); }, TextStyle::footnote)
        .semibold()
        .lines(1)
        .color([=] { return *hovering ? MapPalette::ink : Theme::white; })
        .padding(Space::tagParts, Space::stacked)
        .fillColor([=] { return *hovering ? Color(0xFFD84D) : Color(0x1B1A17).opacity(0.82); }, Corner::tag);
}

} // namespace

SessionFigure::SessionFigure(const Live<Person>& person, double scale, const Open& open)
    : Clickable([=] { open(person->href); })
{
    const Child mark = bubble(person);
    Column{mark, sprite(person, scale), nameTag(person, hovering())}
        .spacing(Space::tileLines)
        .alignCenter()
        .fillWidth()
        .attachTo(this);
    // Raising orders a widget among its siblings, so it has to follow `attachTo`.
    mark.widget()->raise(); // above the head of somebody who hops
    flat().help(person.of(TownPlan::help)).named([=] { return Names::shown(person->name) + ", " + person->word; });
    setCursor(Qt::PointingHandCursor);
}

} // namespace lumvane
