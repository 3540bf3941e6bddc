#pragma once

#include "core/cloud/SessionRow.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class ComputerToolsStore;

// Says that a tool's sessions on a computer keep failing, and offers the likely cure.
class FailingCard : public View {
public:
    struct Failing {
        QString runtime;
        qsizetype count = 0;
        QString error; // of the newest

        bool operator==(const Failing&) const = default;
    };

    FailingCard(ComputerToolsStore& store, const Live<Failing>& streak);

    // Two or more failures in a row that end a runtime's finished sessions; of several, the runtime used last.
    static std::optional<Failing> failing(const QList<cloud::SessionRow>& sessions);
};

} // namespace lumvane
