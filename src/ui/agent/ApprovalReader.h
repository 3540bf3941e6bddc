#pragma once

#include "base/Beat.h"
#include "base/Marks.h"
#include "core/hooks/Approvals.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class ApprovalStore;

// A request too large for its card, read whole before it can be allowed; once the request has changed, it allows
// nothing. Deny is at hand once the viewer has stood still in sight.
class ApprovalReader : public Sheet {
public:
    // The asker as the card shows it, marks and all.
    ApprovalReader(ApprovalStore& approvals, const Approvals::Request& request, const Marks::Marked& asker,
                   BeatClock& clock = BeatClock::events());
};

} // namespace lumvane
