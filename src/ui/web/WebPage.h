#pragma once

#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <functional>

namespace lumvane {

// A web page that gets nothing of the desktop: no dialogs, file choosers, downloads, permissions or other
// applications, and no window unless its owner takes up `newWindowRequested`.
class WebPage : public QWebEnginePage {
public:
    // The application's world shares the page's document, but its scripts are out of the site's reach.
    enum class World { site = QWebEngineScript::MainWorld, application = QWebEngineScript::ApplicationWorld };
    // Who may post messages.
    enum class Senders { application, siteToo };

    explicit WebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // Runs resources/pages/NAME.js as each top document starts to load.
    void inject(const QString& name, World world);
    // The same for every frame of a profile's pages. A page's own scripts would reach a new frame too late.
    static void injectEverywhere(QWebEngineProfile* profile, const QString& name, World world);
    // The same for every frame of this page, with each "TOKEN" of the script replaced by `token`.
    void injectIntoFrames(const QString& name, World world, const QString& token);
    void run(const QString& script, World world) { runJavaScript(script, quint32(world)); }

    // Hands `heard` each object that the application's world gives to `lumvanePost`. A site posts by dispatching a
    // "lumvane-message" event on its window, with the object as JSON text in `detail`. Call it before `inject`.
    void listen(Senders senders, std::function<void(const QJsonObject&)> heard);

protected:
    void javaScriptAlert(const QUrl&, const QString&) override { }
    bool javaScriptConfirm(const QUrl& origin, const QString& question) override;
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
};

} // namespace lumvane
