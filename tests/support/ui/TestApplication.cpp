#include "support/ui/TestApplication.h"

#include "ui/kit/ThemeStyle.h"

#include <unistd.h>

namespace lumvane::test {

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv)
{
    if (::geteuid() == 0) // the web engine's sandbox refuses root
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto application = std::make_unique<QApplication>(argc, argv);
    ThemeStyle::install();
    return application;
}

} // namespace lumvane::test
