#pragma once

#include "app/cloud/ComputerToolsStore.h"
#include "core/cloud/Computer.h"
#include "ui/kit/Button.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/Stack.h"

// What the blocks of a computer's page share.
namespace lumvane::ComputerParts {

// A light, a title above a line of detail, and whatever is added at the trailing edge, lined up with the title. The
// title takes at most `titleLines` lines, 0 for as many as it needs.
Stack statusLine(const Value<Color>& light, const Value<QString>& title, const Value<QString>& detail,
                 const Value<bool>& pulsing = false, int titleLines = 1);

// A status line as a card that is a button.
Clickable& cardButton(Stack line, Action action);

// Shown while the tool is outdated.
Button& updateButton(ComputerToolsStore& store, const Live<ComputerToolsStore::Tool>& tool);

// The caption of a block that asks the computer, with its Refresh button.
Child header(const QString& title, const Live<cloud::Computer>& computer, const ReportState& report, Action refresh);

// What `build` makes, for as long as there is an answer to show; else the reason why there is none. `subject` is what
// was asked for, "tools", and `waiting` says that it is being asked.
Child answer(const Live<cloud::Computer>& computer, const ReportState& report, const QString& subject,
             const Value<QString>& waiting, std::function<Child()> build);

} // namespace lumvane::ComputerParts
