#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {
class Button;
class ProjectCleanupStore;
} // namespace lumvane

// What the lists of things to clean up have in common.
namespace lumvane::CleanupParts {

// "Review", or "Done" while the list is open.
Button& reviewButton(const Live<bool>& open, Action opening = {});

// A tickable item: its name and tags above a line of detail, then its size and a control.
Stack itemRow(const Child& box, const Value<QString>& name, const Child& tags, const Value<QString>& detail,
              const Value<QString>& size, const Child& control = {});

// A row of a review list: a box, a name over its detail, and its size.
Stack checkRow(const Child& box, const Value<QString>& name, const Value<QString>& detail, const Value<QString>& size);

// Shows what the running cleanup does, and nothing while none runs.
Stack workLine(const ProjectCleanupStore& store);

// ". Its disk file takes 24 GB on this computer.", or the full stop alone.
QString diskFileEnding(const ProjectCleanupStore& store);

} // namespace lumvane::CleanupParts
