#include "support/ui/TestApplication.h"

#include "base/BuildSettings.h"
#include "ui/kit/ThemeStyle.h"
#include "ui/web/WebEngine.h"

#include <unistd.h>

namespace lumvane::test {
namespace {

void withoutOffscreenChatter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith("This plugin does not support"))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv)
{
    if (::geteuid() == 0) // the web engine's sandbox refuses root
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WebEngine::prepare();
    qInstallMessageHandler(withoutOffscreenChatter);
    auto application = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationVersion(BuildSettings::version);
    ThemeStyle::install();
    return application;
}

} // namespace lumvane::test
