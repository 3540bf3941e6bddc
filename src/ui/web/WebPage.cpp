#include "ui/web/WebPage.h"

#include "base/Files.h"
#include "ui/web/WebListener.h"

#include <QWebChannel>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace lumvane {

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

void WebPage::inject(const QString& name, World world, Frames frames)
{
    addScript(":/pages/" + name + ".js", world, frames);
}

void WebPage::listen(Senders senders, std::function<void(const QJsonObject&)> heard)
{
    auto* channel = new QWebChannel(this);
    channel->registerObject("listener", new WebListener(std::move(heard), channel));
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    addScript(":/qtwebchannel/qwebchannel.js", World::application);
    inject("channel", World::application);
    if (senders == Senders::siteToo)
        inject("relay", World::application);
}

bool WebPage::javaScriptConfirm(const QUrl&, const QString& question)
{
    // The engine also asks here whether a page may be left. A no would trap the user on it.
    return question
        == QWebEnginePage::tr("Are you sure you want to leave this page? Changes that you made may not be saved.");
}

void WebPage::addScript(const QString& path, World world, Frames frames)
{
    QWebEngineScript script;
    script.setName(path);
    script.setSourceCode(Files::readText(path).value_or(""));
    script.setWorldId(quint32(world));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(frames == Frames::all);
    scripts().insert(script);
}

} // namespace lumvane
