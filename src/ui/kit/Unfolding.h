#pragma once

#include "ui/kit/Stack.h"

#include <QVariantAnimation>

namespace lumvane {

// Shows what `build` makes while `open` holds. It slides open from nothing and shut again, its content drawn whole and
// cut off below: by default as a spring settles (a response of half a second, damped to 0.85).
class Unfolding : public Widget<Unfolding> {
public:
    struct Motion {
        int milliseconds;
        QEasingCurve curve;
    };
    static Motion spring();

    Unfolding(const Value<bool>& open, std::function<Child()> build, Motion motion = spring());

    // The next change of `open` shows at once, without a slide.
    void jumpNext() { m_jumps = true; }

    // The content while it shows or slides shut, else null.
    QWidget* shown() const { return m_shown; }
    // How much of the content's height shows now: 0 to 1.
    double share() const { return m_share; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    void slide(bool open);
    int contentHeight(int width) const;
    void place();

    std::function<Child()> m_build;
    QWidget* m_shown = nullptr;
    double m_share = 0;
    double m_from = 0;
    double m_to = 0;
    bool m_jumps = false;
    QVariantAnimation m_slide;
};

} // namespace lumvane
