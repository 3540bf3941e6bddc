#pragma once

#include "base/Marks.h"
#include "core/hooks/Approvals.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class ApprovalStore;

// A request too large for its card, read whole before it can be allowed. Deny is at hand from the start.
class ApprovalReader : public Sheet {
public:
    // The asker as the card shows it, marks and all.
    ApprovalReader(ApprovalStore& approvals, const Approvals::Request& request, const Marks::Marked& asker);
};

} // namespace lumvane
