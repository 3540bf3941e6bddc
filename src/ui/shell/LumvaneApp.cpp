/*
 * Ties the theme to the settings and the system's appearance, then starts the model and shows the
 * window. The tray icon, a call for attention and a later launch all bring that same window
 * forward.
 */
#include "ui/shell/LumvaneApp.h"

#include "app/roles/Attention.h"
#include "base/Settings.h"
#include "core/cloud/WebAuth.h"
#include "ui/kit/Theme.h"
#include "ui/shell/Parts.h"

#include <QApplication>

namespace lumvane {

LumvaneApp::LumvaneApp(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions)
    : m_model(std::move(runtimeOptions), std::move(updaterOptions))
    , m_window(m_model)
    , m_menuBarExtra(Parts::menuBarExtra(m_model), [this] { bringForward(&m_window); })
{
    // Closing the main window only hides it, with the tray icon left, so the last closed window
    // must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(":/icons/lumvane.png"));
    watch(&m_window, [this] {
        const Appearance chosen = settings().appearance();
        const bool dark = chosen == Appearance::dark || (chosen == Appearance::system && m_appearance.isDark());
        const bool reduced = m_appearance.reducesMotion();
        // Only the settings and appearance read above should run this again, not what the theme
        // reads while it is set.
        untracked([&] {
            Theme::setDark(dark);
            Theme::setReducesMotion(reduced);
        });
    });
    if (settings().debugClicks())
        m_clickLog.emplace(m_model.navigation());

    m_model.attention().onRaise = [this] { bringForward(&m_window); };
    m_model.start();
    m_window.show();
}

void LumvaneApp::openLink(const QString& link)
{
    if (link.isEmpty() || cloud::WebAuth::handle(QUrl(link)))
        bringForward(&m_window);
}

} // namespace lumvane
