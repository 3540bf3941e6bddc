#include "base/Files.h"
#include "base/Subprocess.h"
#include "support/Bench.h"
#include "support/LiveProduct.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <csignal>
#include <filesystem>

using namespace lumvane;

namespace {

constexpr int agentCount = 50;
constexpr int stepsBetweenKills = 40;

struct Footprint {
    double megabytes = 0;
    double descriptors = 0;
    double threads = 0;
};

// Each thread with an event loop holds an eventfd to be woken by, and the pool's threads come and go with the work:
// those descriptors are counted with the threads.
Footprint footprint(Processes::Pid pid)
{
    const QString process = "/proc/" + QString::number(pid);
    const auto counted = [&](const QString& descriptor) {
        std::error_code gone;
        return std::filesystem::read_symlink((process + "/fd/" + descriptor).toStdString(), gone)
            != "anon_inode:[eventfd]";
    };
    return {double(Processes::sample(1ms).value(pid).bytes) / 1e6,
            double(std::ranges::count_if(Files::list(process + "/fd"), counted)),
            double(Files::list(process + "/task").size())};
}

// Switches pages and sessions at random for so long, and kills the bridge now and then.
void wander(bench::LiveProduct& product, Duration time, QRandomGenerator& random)
{
    static const QStringList keys{"alt+1",      "alt+2",        "alt+3",       "alt+4",     "alt+6",
                                  "alt+7",      "alt+9",        "ctrl+Next",   "ctrl+Next", "ctrl+Next",
                                  "ctrl+Prior", "ctrl+shift+n", "ctrl+shift+s"};
    for (const QDeadlineTimer deadline(time); !deadline.hasExpired();) {
        Subprocess::run("/usr/bin/xdotool", {"key", keys[random.bounded(keys.size())]});
        test::await(delay(Duration(random.bounded(20, 800))));
        if (const auto bridge = product.bridge(); bridge && random.bounded(stepsBetweenKills) == 0)
            ::kill(*bridge, SIGKILL);
        if (!Processes::isAlive(product.application()))
            throw Failure("The application died.");
    }
}

// Measured on the home page, since pages differ.
std::pair<Footprint, Footprint> footprints(bench::LiveProduct& product)
{
    Subprocess::run("/usr/bin/xdotool", {"key", "ctrl+shift+n", "alt+2"});
    test::await(delay(4s));
    return {footprint(product.application()), footprint(product.server())};
}

} // namespace

// One minute, or as many as LUMVANE_TEST_SOAK_MINUTES says.
LUMVANE_BENCH(soak)
{
    const int minutes = std::max(qEnvironmentVariableIntValue("LUMVANE_TEST_SOAK_MINUTES"), 1);
    const Duration sixth = std::chrono::seconds(minutes * 10);
    QRandomGenerator random(1);
    bench::LiveProduct product;
    product.addAgents(agentCount,
                      R"(seq 3000; while sleep 2; do printf '\033[32m%s\033[0m line\n' 1 2 3 4 5 6 7 8; done)");

    for (int round = 0; round < 4; ++round) {
        product.startApplication();
        wander(product, sixth / 4, random);
        product.killApplication();
    }
    product.startApplication();
    wander(product, sixth, random);
    const auto [earlyApplication, earlyServer] = footprints(product);
    wander(product, sixth * 4, random);
    const auto [application, server] = footprints(product);

    const QString lead = "Soak of " + QString::number(minutes) + " min: ";
    const double lost = double(agentCount - bench::LiveProduct::liveAgents());
    const bool damaged = !Json::parseObject(Files::read(Preferences::path()).value_or(""))
        || Files::exists(Preferences::path() + ".damaged");
    bench::report(lead + "agents lost, preferences damaged", lost + damaged, "", bench::atMost(0));
    bench::report(lead + "application's memory, late against early", application.megabytes / earlyApplication.megabytes,
                  "×", bench::atMost(1.15));
    bench::report(lead + "runtime's memory, late against early", server.megabytes / earlyServer.megabytes, "×",
                  bench::atMost(1.15));
    bench::report(lead + "descriptors gained",
                  application.descriptors + server.descriptors - earlyApplication.descriptors - earlyServer.descriptors,
                  "", bench::atMost(4));
    bench::report(lead + "threads gained",
                  application.threads + server.threads - earlyApplication.threads - earlyServer.threads, "");
}
