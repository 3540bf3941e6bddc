#pragma once

#include "base/Poller.h"
#include "ui/kit/Modifiers.h"

namespace lumvane {

class RuntimeStore;

// The last lines of a terminal's screen in small type, read once a second for as long as they are in sight.
class ScreenTail : public Widget<ScreenTail> {
public:
    ScreenTail(RuntimeStore& runtime, QString address);

    // The last `lines` lines above the blank ones at the end, each cut to `width` characters.
    static QString tail(const QString& text, int lines, int width);

    QString screen() const { return m_screen; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Task<> read();

    RuntimeStore& m_runtime;
    QString m_address;
    QString m_screen;
    bool m_outOfSight = true;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
