#pragma once

#include "ui/kit/Decoration.h"

#include <QProxyStyle>

namespace lumvane {

// Qt's own widgets in the theme: fields, check boxes, menus and scroll bars.
class ThemeStyle : public QProxyStyle {
public:
    // Gives the application this style, its font, and a palette that follows `Theme::isDark`.
    static void install();

    // The frame of a text field.
    static Decoration field(bool focused);

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    ThemeStyle();
};

} // namespace lumvane
