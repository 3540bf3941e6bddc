#pragma once

#include "base/Json.h"
#include "ui/kit/Sprite.h"

#include <QImage>

namespace lumvane {

// The homes, decor and icons of the town, which share one palette.
struct TownArt {
    struct Settlement {
        QString label;
        QString hallName;
        QList<Sprite> hall;
        QList<QList<Sprite>> homes;
        LUMVANE_RECORD(Settlement, label, hallName, hall, homes)
    };

    struct Decor {
        QList<Sprite> trees;
        Sprite pine;
        Sprite bush;
        Sprite lamp;
        Sprite fountain;
        Sprite sunflower;
        Sprite tulip;
        LUMVANE_RECORD(Decor, trees, pine, bush, lamp, fountain, sunflower, tulip)
    };

    QMap<QString, QString> palette;
    QMap<QString, Settlement> settlements;
    Decor decor;
    QMap<QString, Sprite> icons;
    LUMVANE_RECORD(TownArt, palette, settlements, decor, icons)

    // The room that a project's home may take, in sprite pixels.
    static constexpr QSize homeSize{36, 34};

    static const std::optional<TownArt>& shared();

    // The rows of the shared art's icon; none for an unknown name.
    static Sprite icon(const QString& name);
    // The rows of the home that stands for a project's folder, always the same one.
    static Sprite home(const QString& path);
    // The rows in the shared art's palette, or all in `mono`.
    static QImage image(const Sprite& rows, std::optional<QRgb> mono = {});

    SpriteColors colors() const;
    // The homes that fit `homeSize`, from village to capital.
    QList<Sprite> projectHomes() const;
};

} // namespace lumvane
