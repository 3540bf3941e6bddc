#pragma once

#include "ui/art/KinnArt.h"
#include "ui/art/KinnMotion.h"
#include "ui/art/PixelView.h"

namespace lumvane {

// The animated pixel person of a tool. Its name only shifts the animation, so that a crowd moves out of step.
// It takes the room of the standing figure; strolling and hopping reach beyond that, as far as its parent allows.
class KinnSprite : public PixelView {
public:
    // `dx` runs from -1 to 1, in units of the spread; `dy` is in sprite pixels.
    struct Pose {
        Sprite rows;
        double dx = 0;
        double dy = 0;
    };

    // `spread` is how many points a strolling person walks to each side.
    KinnSprite(const Value<QString>& name, const Value<QString>& tool, double scale, const Value<KinnMotion>& motion,
               double spread = 16);

    // Casts a hard shadow.
    KinnSprite& shadowed();

    // How far a figure and its shadow can get beyond their place.
    static QMargins reach(double scale, double spread);
    // The `dy` of a hopping figure at `time`.
    static double hop(double time);
    // The seconds by which a name is ahead of the clock.
    static double phase(const QString& name);
    static Pose pose(const KinnArt::Kinn& kinn, KinnMotion motion, double time, double phase);

private:
    void allowOverflow();
    void setMotion(KinnMotion motion);
    void paint(QPainter& painter, const QRectF& frame) override;

    std::optional<KinnArt::Look> m_look;
    double m_phase = 0;
    double m_scale;
    double m_spread;
    KinnMotion m_motion = KinnMotion::still;
    bool m_shadowed = false;
};

} // namespace lumvane
