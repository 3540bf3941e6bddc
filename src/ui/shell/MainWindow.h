#pragma once

#include "ui/shell/ExtraWindows.h"

#include <QMainWindow>
#include <QProperty>

namespace lumvane {

// The main window with its menus. Closing hides it and ends its content; the model lives on.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(AppModel& model);
    ~MainWindow() override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void reportActivity();

    AppModel& m_model;
    ExtraWindows m_extraWindows;
    QProperty<bool> m_open{true};
};

} // namespace lumvane
