#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// A row for each pin, showing whatever its key names at the moment.
class PinnedRows : public View {
public:
    explicit PinnedRows(AppModel& model);
};

} // namespace lumvane
