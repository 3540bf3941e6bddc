/*
 * Centres pixel text on a raised square, inked while lit and muted otherwise.
 */
#include "ui/sidebar/LetterBadge.h"

#include "base/Strings.h"
#include "ui/kit/Text.h"

namespace lumvane {

LetterBadge::LetterBadge(const Value<QString>& letters, int side, const Value<bool>& lit, double points)
{
    Row{make<Text>(letters).pixel().fontSize(points).lines(1).color([lit] {
        return lit() ? Theme::ink : Theme::muted;
    })}.alignCenter()
        .attachTo(this);
    fillColor(Theme::raised).fixedSize(side, side);
}

QString LetterBadge::initial(const QString& name)
{
    // Upper-casing comes after the cut, so "ada" gives "A", but "ß" gives the two letters "SS".
    return Strings::prefix(name, 1).toUpper();
}

} // namespace lumvane
