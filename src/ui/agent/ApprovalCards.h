#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The oldest permission requests as cards that float over a page. The Allow key answers the first.
class ApprovalCards : public View {
public:
    ApprovalCards(AppModel& model, int shown);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_cards;
};

} // namespace lumvane
