#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class ApprovalStore;
class LocalSessionStore;
class Navigation;
class RuntimeStore;
class ScrollArea;
class ToolsStore;

// The oldest permission requests as cards at the top of the page, which makes room for them. The Allow key answers the
// first.
class ApprovalCards : public View {
public:
    // What the cards read, and where they show the asker.
    struct Needs {
        ApprovalStore& approvals;
        RuntimeStore& runtime;
        LocalSessionStore& local;
        ToolsStore& tools;
        Navigation& navigation;
    };

    ApprovalCards(const Needs& needs, int shown);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_cards;
    ScrollArea* m_area;
};

} // namespace lumvane
