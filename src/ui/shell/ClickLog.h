#pragma once

#include <QObject>

namespace lumvane {

class Navigation;

// Logs what every left click lands on, for finding out why one did nothing. The preference "DebugClicks" turns it on.
class ClickLog : public QObject {
public:
    explicit ClickLog(const Navigation& navigation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Navigation& m_navigation;
};

} // namespace lumvane
