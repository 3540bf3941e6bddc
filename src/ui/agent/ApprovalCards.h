#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The oldest permission requests as cards at the top of the page, which makes room for them. The Allow key answers the
// first.
class ApprovalCards : public View {
public:
    ApprovalCards(AppModel& model, int shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_cards;
};

} // namespace lumvane
