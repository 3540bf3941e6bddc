#pragma once

#include "app/approvals/ApprovalStore.h"
#include "base/Beat.h"
#include "ui/kit/KeyedList.h"
#include "ui/kit/Stack.h"

#include <QPointer>

namespace lumvane {

class Attention;
class LocalSessionStore;
class Navigation;
class RuntimeStore;
class ScrollArea;
class ToolsStore;

// The oldest permission requests as cards at the top of the page, which makes room for them. The Allow key answers the
// first, once its card and all of its text are in sight and it has stood still there. `clock` times how long a card
// has stood still.
class ApprovalCards : public View {
public:
    // What the cards read, and where they show the asker.
    struct Needs {
        ApprovalStore& approvals;
        RuntimeStore& runtime;
        LocalSessionStore& local;
        ToolsStore& tools;
        Navigation& navigation;
        const Attention& attention;
    };

    ApprovalCards(const Needs& needs, int shown, BeatClock& clock = BeatClock::events());

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void allowFirst();
    void fitStackSoon();
    void fitStack();
    bool whollyInSight(const QWidget* card) const;

    ApprovalStore& m_approvals;
    int m_shown;
    QPointer<QWidget> m_page;
    KeyedList<Approvals::Request>* m_cards;
    ScrollArea* m_area;
    bool m_fitDue = false;
};

} // namespace lumvane
