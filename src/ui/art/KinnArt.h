#pragma once

#include "base/Json.h"
#include "ui/kit/Sprite.h"

#include <QImage>

namespace lumvane {

// The pixel people, by the runtime that they stand for.
struct KinnArt {
    // One person. Each direction has three frames: standing, one step, the other step.
    struct Kinn {
        QString seed;
        QStringList palette;
        QList<Sprite> down;
        QList<Sprite> left;
        QList<Sprite> right;
        Sprite blink;
        LUMVANE_RECORD(Kinn, seed, palette, down, left, right, blink)
    };

    // A person, ready to be drawn, under its look key ("codex/1").
    struct Look {
        Kinn kinn;
        QString key;
        SpriteColors colors;

        QImage image(const Sprite& rows) const;
        QImage standing() const;
    };

    QString keys;
    QMap<QString, QList<Kinn>> runtimes;
    std::optional<Kinn> coordinator;
    LUMVANE_RECORD(KinnArt, keys, runtimes, coordinator)

    // A person's box, in sprite pixels.
    static constexpr QSizeF size{19, 24};

    static const std::optional<KinnArt>& shared();

    // The key in `runtimes` for a tool's id.
    static QString runtime(const QString& tool);
    // 32-bit FNV-1a of the UTF-8 bytes, for picks that must be the same on every run.
    static quint32 hash(const QString& text);
    // The frame of a walk at `time`, when each lasts `interval`: step, stand, other step, stand.
    static int walkFrame(double time, double interval);
    // The frame of that index, or the first when there are too few.
    static Sprite frame(const QList<Sprite>& frames, int index);

    SpriteColors colors(const Kinn& kinn) const;
    Look look(const Kinn& kinn, const QString& key) const;
    // The person who stands for every session of a tool.
    std::optional<Look> kinn(const QString& tool) const;
};

} // namespace lumvane
