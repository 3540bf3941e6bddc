#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

struct SessionNeeds;
namespace cloud {
class CloudStore;
}

// A row for each pin, showing whatever its key names at the moment.
class PinnedRows : public View {
public:
    PinnedRows(const SessionNeeds& sessions, cloud::CloudStore& cloud);
};

} // namespace lumvane
