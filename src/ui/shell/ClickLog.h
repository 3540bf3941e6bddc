#pragma once

#include <QObject>

namespace lumvane {

class AppModel;

// Logs what every left click lands on, for finding out why one did nothing. The preference "DebugClicks" turns it on.
class ClickLog : public QObject {
public:
    explicit ClickLog(const AppModel& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const AppModel& m_model;
};

} // namespace lumvane
