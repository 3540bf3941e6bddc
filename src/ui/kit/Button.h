#pragma once

#include "ui/kit/Icon.h"
#include "ui/kit/Shortcuts.h"

#include <QAbstractButton>

namespace lumvane {

// A button with a title, an icon or both. A click leaves the keyboard's focus where it is.
class Button : public Widget<Button, QAbstractButton> {
public:
    enum class Kind {
        plain,
        primary,
        danger,
        // Only its blue title.
        link,
        // Only its title or icon, with a highlight under the pointer.
        borderless,
        // A capsule under the pointer.
        header,
    };

    explicit Button(const Value<QString>& title, Action action = {});

    Button& kind(const Value<Kind>& kind);
    Button& primary() { return kind(Kind::primary); }
    Button& danger() { return kind(Kind::danger); }
    Button& link() { return kind(Kind::link); }
    Button& borderless() { return kind(Kind::borderless); }
    Button& small();
    Button& fontSize(double points);
    Button& semibold();
    Button& regular();
    // The colour of the title and icon; for a primary button, of its fill.
    Button& tint(const Value<Color>& color) { return paintWith(m_tint, color); }
    Button& icon(const Value<Icon>& icon);
    // Shows the icon alone. The title stays the accessible name.
    Button& iconOnly(const Value<Icon>& icon);
    // Looks switched on.
    Button& selected(const Value<bool>& selected) { return paintWith(m_selected, selected); }
    // Opens a menu, and shows a chevron unless `indicator` is off.
    Button& menu(Menu::Builder build, bool indicator = true);
    // Return presses it in a sheet.
    Button& byDefault();
    // Signs in or sends: never the control that a window or sheet starts with. A danger button removes, and is one.
    Button& actsAtOnce();

    QString title() const { return m_title; }
    bool isDefault() const { return m_default; }
    bool showsTitle() const { return m_showsTitle; }
    // Underlines the letter at this index of the title, by which Alt presses it; none takes the mark away.
    void setLetter(std::optional<qsizetype> at);
    std::optional<qsizetype> letter() const { return m_letter; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    Button& showTitle(bool shown);

private:
    Button& changed();
    bool hasBezel() const { return m_kind == Kind::plain || m_kind == Kind::primary || m_kind == Kind::danger; }
    QString shownTitle() const { return m_showsTitle ? m_title : QString(); }
    QFont titleFont() const;
    QMargins insets() const;
    int adornmentWidth() const;
    Decoration face() const;
    Color foreground() const;

    QString m_title;
    Icon m_icon;
    Color m_tint;
    Kind m_kind = Kind::plain;
    double m_fontSize = 12;
    std::optional<QFont::Weight> m_weight;
    bool m_small = false;
    bool m_showsTitle = true;
    bool m_selected = false;
    bool m_indicator = false;
    bool m_default = false;
    bool m_actsAtOnce = false;
    std::optional<qsizetype> m_letter;
};

// An action of a page's header: a glyph with a tip.
class HeaderButton : public Button {
public:
    HeaderButton(const Value<QString>& title, const Value<Icon>& icon, Action action = {});

    // Shows the title beside the glyph.
    HeaderButton& titled(const Value<bool>& shown = true);
    // The tip's further lines.
    HeaderButton& help(const Value<QString>& detail);
    HeaderButton& keys(Command command);
    HeaderButton& now(Tip::Now line);

private:
    std::shared_ptr<Tip> m_tip = std::make_shared<Tip>(); // shared with the hover, which outlasts the button
};

} // namespace lumvane
