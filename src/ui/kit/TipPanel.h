#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Tip.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace lumvane {

// The one window that shows tips. It takes neither the mouse nor the focus.
class TipPanel : public QWidget {
public:
    static TipPanel& shared();

    // The pointer entered or left `area`, or the `spot` of it that the tip is about. Its tip shows after a short
    // delay, or at once when another was showing a moment ago.
    static void hover(QWidget* area, const Tip& tip, bool hovering, const QRect& spot = {});

    // Below `area`, or above it at the bottom of `screen`.
    static QPoint place(QSize size, const QRect& area, const QRect& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TipPanel();

    void enter(QWidget* area, const Tip& tip, const QRect& spot);
    void present(const Tip& tip);
    void fit();
    void dismiss();

    QPointer<QWidget> m_area;
    QRect m_spot; // in the area; empty for all of it
    // Owns whatever is pending for the current tip.
    std::unique_ptr<QObject> m_turn;
    TaskScope m_scope;
    QElapsedTimer m_sinceClosed;
    Live<QString> m_title, m_detail, m_keys, m_now;
};

} // namespace lumvane
