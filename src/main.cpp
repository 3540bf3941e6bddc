#include "base/BuildSettings.h"
#include "base/LumvaneHome.h"
#include "base/Task.h"
#include "core/update/Bundle.h"
#include "crash/CrashHandler.h"
#include "platform/DisplayProbe.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "ui/kit/ThemeStyle.h"
#include "ui/shell/LumvaneApp.h"
#include "ui/shell/StartFailure.h"
#include "ui/web/WebEngine.h"

#include <QApplication>

#include <csignal>
#include <future>
#include <malloc.h>
#include <sysexits.h>

using namespace lumvane;

namespace {

// Workers must not see the application and the static objects go. Most end at once, and none may hold up quitting.
void finishWorkOrExit(int status)
{
    constexpr Duration patience = 2s;
    const auto finished = std::async(std::launch::async, finishBackgroundWork);
    if (finished.wait_for(patience) == std::future_status::timeout)
        std::_Exit(status);
}

int run(SingleInstance& instance)
{
    const QuitSignals quitSignals([] { QApplication::exit(); });
    LumvaneApp app;
    instance.onMessage = [&app](const QString& link) { app.openLink(link); };
    const int status = QApplication::exec();
    instance.stopListening();
    app.model().stop();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // The workers, the web engine and Qt each run threads that come and go all day. By default the C library gives
    // up to eight arenas for each core to as many threads as run at once, and each keeps what its threads freed.
    // They mostly wait for files and programs, so a few arenas serve them as well, and keep the memory in bounds.
    constexpr int arenas = 4;
    mallopt(M_ARENA_MAX, arenas);
    // Left alone, the C library also raises the size from which a block gets a mapping of its own to that of the
    // largest such block freed so far, and keeps twice that free at the top of each arena: after one freed block of a
    // few megabytes, a picture or a backing store, every arena keeps as much for the rest of the day. Fixed bounds give
    // large blocks back when they are freed, and an arena anything above half a megabyte.
    constexpr int ownMappingFrom = 128 * 1024;
    constexpr int keptFreeAtTop = 512 * 1024;
    mallopt(M_MMAP_THRESHOLD, ownMappingFrom);
    mallopt(M_TRIM_THRESHOLD, keptFreeAtTop);
    crash::CrashHandler::install({"Lumvane", BuildSettings::version, Bundle::identifier});
    const DisplayProbe display;
    if (!display.found()) {
        std::fputs("Lumvane needs a graphical login. Open Lumvane from your desktop.\n", stderr);
        return EX_UNAVAILABLE;
    }
    std::signal(SIGPIPE, SIG_IGN);

    WebEngine::prepare();
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Lumvane");
    QApplication::setApplicationVersion(BuildSettings::version);
    QApplication::setDesktopFileName("ai.lumvane.desktop.desktop");
    ThemeStyle::install();

    try {
        SingleInstance instance(LumvaneHome::path("app"));
        if (!instance.claimOrSend(QApplication::arguments().value(1)))
            return EX_OK;
        const int status = run(instance);
        finishWorkOrExit(status);
        return status;
    } catch (const Failure& failure) {
        const QString reason = describe(failure);
        std::fprintf(stderr, "%s\n", qUtf8Printable(reason));
        showStartFailure(reason);
        return EXIT_FAILURE;
    }
}
