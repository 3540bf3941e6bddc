/*
 * Sets up a web page that turns down what a site asks of the desktop, and gives the application
 * its ways into the page. The injecting methods all build their script with `scriptAt` and differ
 * in whether it goes to the page or the profile, and whether it reaches subframes. `listen` joins
 * a `WebListener` to the page through a web channel and injects the scripts for it.
 */
#include "ui/web/WebPage.h"

#include "base/Files.h"
#include "ui/web/WebListener.h"

#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace lumvane {
namespace {

QString pathOf(const QString& name)
{
    return ":/pages/" + name + ".js";
}

QWebEngineScript scriptAt(const QString& path, WebPage::World world)
{
    QWebEngineScript script;
    script.setName(path);
    // A file that can't be read gives an empty script.
    script.setSourceCode(Files::readText(path).value_or(""));
    script.setWorldId(quint32(world));
    // At document creation the script runs before the site's own.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    return script;
}

} // namespace

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        // Answers at once, so no request is left waiting for a decision.
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

void WebPage::inject(const QString& name, World world)
{
    scripts().insert(scriptAt(pathOf(name), world));
}

void WebPage::injectEverywhere(QWebEngineProfile* profile, const QString& name, World world)
{
    QWebEngineScript script = scriptAt(pathOf(name), world);
    script.setRunsOnSubFrames(true);
    profile->scripts()->insert(script);
}

void WebPage::injectIntoFrames(const QString& name, World world, const QString& token)
{
    QWebEngineScript script = scriptAt(pathOf(name), world);
    // The collection keeps a copy of the script, so the token has to be in place before the
    // insertion.
    script.setSourceCode(script.sourceCode().replace("TOKEN", token));
    script.setRunsOnSubFrames(true);
    scripts().insert(script);
}

void WebPage::listen(Senders senders, std::function<void(const QJsonObject&)> heard)
{
    auto* channel = new QWebChannel(this);
    // The page owns the channel and the channel the listener, so both end with the page.
    channel->registerObject("listener", new WebListener(std::move(heard), channel));
    // The channel exists only in the application's world; the site's scripts, in the main world,
    // don't see it.
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    // Qt's client library defines `QWebChannel`, and goes in ahead of the application's scripts.
    scripts().insert(scriptAt(":/qtwebchannel/qwebchannel.js", World::application));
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

} // namespace lumvane
