#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;
class ScrollArea;

// The oldest permission requests as cards at the top of the page, which makes room for them. The Allow key answers the
// first.
class ApprovalCards : public View {
public:
    ApprovalCards(AppModel& model, int shown);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_cards;
    ScrollArea* m_area;
};

} // namespace lumvane
