#pragma once

#include <QPointer>
#include <QWidget>

#include <map>

namespace lumvane {

class AppModel;

enum class WindowID { settings, computerTools };

// The windows beside the main one. Each is built when it is opened and deleted when it is closed; it opens centred on
// the main window and within its screen, and Ctrl+W or Escape closes it.
class ExtraWindows {
public:
    ExtraWindows(AppModel& model, QWidget* mainWindow);
    ~ExtraWindows();
    Q_DISABLE_COPY_MOVE(ExtraWindows)

    // Brings it forward when it is open already.
    void open(WindowID window);

private:
    AppModel& m_model;
    QWidget* m_mainWindow;
    std::map<WindowID, QPointer<QWidget>> m_open;
};

// Shows a window in front of the others, also when it was closed or minimised.
void bringForward(QWidget* window);

} // namespace lumvane
