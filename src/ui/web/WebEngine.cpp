#include "ui/web/WebEngine.h"

#include "base/Environment.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEngineUrlScheme>

#include <mutex>
#include <unistd.h>

namespace lumvane::WebEngine {
namespace {

Q_LOGGING_CATEGORY(webLog, "ai.lumvane.desktop.web")

constexpr char flags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// The three ways the engine takes it: its own variable, its flags, and the arguments after its marker.
bool sandboxTurnedOff()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    QStringList words = QString::fromLocal8Bit(qgetenv(flags)).split(u' ', Qt::SkipEmptyParts);
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype marker = arguments.indexOf("--webEngineArgs"); marker >= 0)
        words += arguments.mid(marker + 1);
    return words.contains("--no-sandbox");
}

} // namespace

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // For a web view that draws with OpenGL, Qt closes the window and opens it again.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // WebRTC obeys neither a content-security policy nor a request interceptor.
    setForThisProcess(flags, (qgetenv(flags) + " --force-webrtc-ip-handling-policy=disable_non_proxied_udp").trimmed());
    // The engine sets this one for the graphics driver as it starts.
    setForThisProcess("force_s3tc_enable", "true");

    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false"); // a screenful at every start

    QWebEngineUrlScheme scheme(privateScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
}

std::optional<QString> unavailable()
{
    if ((::geteuid() != 0 && ::getuid() != 0) || sandboxTurnedOff())
        return std::nullopt;
    static std::once_flag logged;
    std::call_once(logged, [] {
        qCWarning(webLog) << "Web pages aren't shown: the web engine's sandbox refuses root, and nothing turned it off";
    });
    return "Web pages can't be shown while Lumvane runs as root. Start Lumvane as your own user to see them.";
}

} // namespace lumvane::WebEngine
