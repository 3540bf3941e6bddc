#include "ui/web/WebEngine.h"

#include "base/Environment.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEngineUrlScheme>

namespace lumvane::WebEngine {

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // For a web view that draws with OpenGL, Qt closes the window and opens it again.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // WebRTC obeys neither a content-security policy nor a request interceptor.
    constexpr char flags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    setForThisProcess(flags, (qgetenv(flags) + " --force-webrtc-ip-handling-policy=disable_non_proxied_udp").trimmed());
    // The engine sets this one for the graphics driver as it starts.
    setForThisProcess("force_s3tc_enable", "true");

    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false"); // a screenful at every start

    QWebEngineUrlScheme scheme(privateScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace lumvane::WebEngine
