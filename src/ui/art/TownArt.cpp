/*
 * Serves rows and images from art that is read once and shared. icon() and home() find rows, and
 * image() colours them; without the art they give empty results.
 */
#include "ui/art/TownArt.h"

#include "base/Strings.h"
#include "ui/art/ArtFiles.h"
#include "ui/art/KinnArt.h"
#include "ui/kit/PixelArt.h"

namespace lumvane {

const std::optional<TownArt>& TownArt::shared()
{
    // The outcome of the first read is kept, even if it is none, so a failed read isn't tried
    // again.
    static const auto art = ArtFiles::read<TownArt>("TownArt");
    return art;
}

Sprite TownArt::icon(const QString& name)
{
    return shared() ? shared()->icons.value(name) : Sprite();
}

Sprite TownArt::home(const QString& path)
{
    static const QList<Sprite> homes = shared() ? shared()->projectHomes() : QList<Sprite>();
    // The remainder picks the home: a hash of 17 among 5 homes gives index 2. Adding, removing or
    // reordering homes can therefore move a project to another one.
    return homes.isEmpty() ? Sprite() : homes[KinnArt::hash(path) % homes.size()];
}

QImage TownArt::image(const Sprite& rows, std::optional<QRgb> mono)
{
    // Must come before the static below, which dereferences the shared art.
    if (!shared())
        return {};
    static const SpriteColors colors = shared()->colors();
    return PixelArt::image(rows, colors, "town", mono);
}

SpriteColors TownArt::colors() const
{
    SpriteColors colors;
    for (const auto& [key, text] : palette.asKeyValueRange()) {
        // Entries with an unreadable colour or an empty key are left out.
        if (const auto color = ArtFiles::color(text); color && !key.isEmpty())
            colors.insert(Strings::prefix(key, 1), *color);
    }
    return colors;
}

QList<Sprite> TownArt::projectHomes() const
{
    const auto fits = [](const Sprite& rows) {
        // The first row stands for the width of them all.
        return rows.size() <= homeSize.height() && Strings::count(rows.value(0)) <= homeSize.width();
    };
    QList<Sprite> fitting;
    // This order fixes the indexes that home() uses. A name without a settlement yields an empty
    // one and adds nothing.
    for (const char* name : {"village", "town", "city", "capital"}) {
        const Settlement settlement = settlements.value(name);
        for (const QList<Sprite>& home : settlement.homes) {
            if (!home.isEmpty() && fits(home.first()))
                fitting << home.first();
        }
    }
    return fitting;
}

} // namespace lumvane
