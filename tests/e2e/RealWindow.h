#pragma once

#include "app/AppModel.h"
#include "support/PrivateRuntime.h"
#include "support/Test.h"
#include "ui/kit/Shortcuts.h"

namespace lumvane {
class LumvaneApp;
}

namespace lumvane::test {

// The whole application on a private runtime, worked with the X server's own key and mouse events. Whatever is named
// is waited for, and throws with the texts that are there when it doesn't come. Names are looked up as `Screen` does,
// in the active window, and while a sheet is open only in that.
class RealWindow {
public:
    struct Options {
        bool firstRun = false;
        bool runtimeInstalled = true;
        RuntimeStore::Options runtime = PrivateRuntime::quickOptions();
        Updater::Options updater = Updater::Options::running();
    };

    // Returns once the window is active and the runtime is ready or found missing.
    RealWindow();
    explicit RealWindow(Options options);
    ~RealWindow();

    LumvaneApp& app() const { return *m_app; }
    AppModel& model() const;
    QWidget* window() const;

    // Quits, reads the preferences from their file again, and starts anew on the same runtime.
    void restart();
    void resize(int width, int height) const;

    QStringList texts() const;
    bool shows(const QString& text) const { return texts().contains(text); }
    // Whether the Worktrees page has what the processes cost, which comes after where they run, and may reorder it.
    bool showsWorktreeCosts() const
    {
        return std::ranges::any_of(texts(), [](const QString& text) { return text.contains(" used · load "); });
    }
    [[nodiscard]] testing::AssertionResult comesToShow(const QString& text) const;
    [[nodiscard]] testing::AssertionResult comesToHide(const QString& text) const;

    QWidget* find(const QString& name) const;
    QWidget* get(const QString& name) const;

    // These scroll the widget into sight first.
    void hover(const QString& name) const { hover(get(name)); }
    void hover(QWidget* widget) const;
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) const { click(get(name), button); }
    void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) const;
    void doubleClick(const QString& name) const;

    // To whatever has the focus. Keys have xdotool's names: "Return", "ctrl+a", "Down Down".
    void type(const QString& text) const;
    void press(const QString& keys) const;
    void press(Command command) const;

    // Opens a menu of the menu bar; `choose` clicks an item of the menu that is open, also one that opens a submenu.
    void openMenu(const QString& title) const;
    void choose(const QString& title) const;

    // Of the active window; see `saveScreenshots` of support/ui/Screen.h.
    void saveScreenshots(const QString& name) const;

private:
    void launch();
    void quit();
    QWidget* activeWindow() const;
    testing::AssertionResult comesTo(bool shown, const QString& text) const;

    PrivateRuntime m_runtime;
    Options m_options;
    std::unique_ptr<LumvaneApp> m_app;
};

// Runs xdotool, and then lets the application handle what that sent.
void xdotool(const QStringList& arguments);

// Clicks where the pointer is, and returns once the application has had the click, which the window manager sees
// first: it may arrive well after xdotool has ended.
void clickHere(Qt::MouseButton button = Qt::LeftButton, int times = 1);

// A point of Qt's as xdotool takes it, in the screen's own pixels, which are more than Qt's at a QT_SCALE_FACTOR.
QStringList inScreenPixels(QPoint point);

} // namespace lumvane::test
