/*
 * Builds the two gallery pages that show drawn art: figures of people and tools on one, buildings,
 * plants, icons and sample lettering on the other. Both take most of their items from the lists
 * that the art code itself offers, turn each list into a wrapping row, and stack the rows in a
 * column. Art added to such a list therefore appears without a change here.
 */
#include "gallery/Art.h"

#include "ui/art/CoordinatorJuggling.h"
#include "ui/art/KinnSprite.h"
#include "ui/art/KinnTile.h"
#include "ui/art/LocalKinn.h"
#include "ui/art/LocalLook.h"
#include "ui/art/PixelGlyph.h"
#include "ui/art/PixelIcon.h"
#include "ui/art/ProjectIcon.h"
#include "ui/art/SpriteView.h"
#include "ui/art/TownArt.h"
#include "ui/kit/Kit.h"

namespace lumvane::gallery {
namespace {

// Wraps one built child per item into a row that flows over several lines. The builder may return
// a new widget or a layout, since both are accepted as a child.
template <class Items, class Build>
Child each(const Items& items, Build build)
{
    FlowRow row{};
    for (const auto& item : items)
        row.add(build(item));
    return row.fillWidth();
}

// The name serves both the sprite and the label below it, so that a motion can be told by its
// caption.
Child moving(const QString& tool, KinnMotion motion, const QString& name)
{
    return Column{make<KinnSprite>(name, tool, 3, motion), make<SectionLabel>(name)}.alignCenter().padding(18, 10);
}

} // namespace

Child people()
{
    // Unlike the looks, the tools are listed by hand, so a new tool has to be added here to be
    // shown.
    const QStringList tools{"claude", "codex", "gemini", "agy", "cursor-agent", "hermes", "grok", "opencode", "sh"};
    return Column{
        each(LocalLook::all(), [](const QString& id) { return new LocalKinn(id, 3); }),
        each(LocalLook::all(), [](const QString& id) { return new LocalKinn(id, 1.4); }),
        each(tools,
             [](const QString& tool) {
                 return Row{make<KinnTile>(tool, 38), make<KinnTile>(tool, 18),
                            make<KinnSprite>(tool, tool, 0.8, KinnMotion::still)}
                     .spacing(2);
             }),
        Row{moving("claude", KinnMotion::stand, "stand"), moving("codex", KinnMotion::stroll, "stroll"),
            moving("gemini", KinnMotion::busy, "busy"), moving("hermes", KinnMotion::hop, "hop"),
            make<KinnSprite>("still", "cursor-agent", 3, KinnMotion::still).opacity(0.5), make<CoordinatorJuggling>(),
            make<SpriteView>("ada", "other", 32)}
            .alignBottom(),
    }
        .spacing(20)
        .padding(20);
}

Child town()
{
    const TownArt& art = *TownArt::shared();
    const TownArt::Decor& decor = art.decor;
    // Single pieces of decor join the trees in one list, and the halls of all settlements follow.
    QList<Sprite> rest =
        decor.trees + QList<Sprite>{decor.pine, decor.bush, decor.lamp, decor.fountain, decor.sunflower, decor.tulip};
    for (const TownArt::Settlement& settlement : art.settlements)
        rest += settlement.hall;
    QList<Symbol> symbols;
    // Counts from zero up to and including search, so the page shows every symbol only as long as
    // the values have no gaps and search is the last.
    for (int symbol = 0; symbol <= static_cast<int>(Symbol::search); ++symbol)
        symbols << static_cast<Symbol>(symbol);

    return Column{
        each(art.projectHomes(), [](const Sprite& rows) { return new PixelProp(rows, 2); }),
        each(rest, [](const Sprite& rows) { return new PixelProp(rows, 2); }),
        each(QString("abcdefghijklmnopqrstuvwx"), [](QChar name) { return new ProjectIcon(QString(name), 0.5); }),
        each(art.icons.keys(),
             [](const QString& name) {
                 return Row{make<PixelIcon>(name, 2), make<PixelIcon>(name, 1), make<PixelIcon>(name, 1.5, 0xC8432A)};
             }),
        each(allHeaderIcons(), [](HeaderIcon icon) { return new IconView(icon, Theme::ink); }),
        Row{make<PixelGlyph>(Sprite{"#...#", ".#.#.", "..#.."}, 2),
            each(symbols, [](Symbol symbol) { return new IconView(symbol); })},
        make<Text>("The quick brown fox jumps over the lazy dog… 0123456789", TextStyle::title),
        make<SectionLabel>("The quick brown fox · “jumps” over {the} lazy [dog] & <runs> @ 100%!"),
    }
        .spacing(16)
        .padding(20);
}

} // namespace lumvane::gallery
