/*
 * Builds the short status at the end of a setup row: a mark and a word in the same color on one
 * line. A settled state gets a light in a given color, and running work a gold loader.
 */
#include "ui/setup/SetupStatus.h"

#include "ui/kit/Progress.h"
#include "ui/kit/StatusParts.h"

namespace lumvane::SetupStatus {
namespace {

Stack marked(const Child& mark, const QString& text, Color color)
{
    return Row{mark, make<Text>(text, TextStyle::compact).medium().color(color).lines(1)}.spacing(Space::parts).rigid();
}

} // namespace

Stack light(const QString& text, Color color)
{
    return marked(make<StatusLight>(color), text, color);
}

Stack working(const QString& text)
{
    return marked(make<PixelLoader>(), text, Theme::gold);
}

} // namespace lumvane::SetupStatus
