/*
 * Puts a coding tool's tile beside its title, which is looked up from the tool's id and also names
 * the view.
 */
#include "ui/sidebar/ToolLabel.h"

#include "core/setup/CodingAgent.h"
#include "ui/art/KinnTile.h"
#include "ui/kit/Text.h"

namespace lumvane {

ToolLabel::ToolLabel(const QString& tool, int leading)
{
    const QString title = CodingAgent::titleOf(tool);
    Row{make<KinnTile>(tool, 18), make<Text>(title, TextStyle::detail).lines(1)}.attachTo(this);
    padding(leading, 0, 0, 0).minHeight(Height::label).named(title);
}

} // namespace lumvane
