#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "base/ShellWords.h"
#include "base/Subprocess.h"
#include "core/cloud/SupabaseClient.h"
#include "core/hooks/Messages.h"
#include "platform/Keychain.h"
#include "support/Bench.h"
#include "support/LiveProduct.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QRandomGenerator>

#include <csignal>
#include <unistd.h>

using namespace lumvane;

namespace {

constexpr int agentCount = 50;
constexpr int stepsBetweenKills = 40;
constexpr int stepsBetweenMessages = 4;
constexpr int stepsBetweenOutages = 30;

struct Footprint {
    double megabytes = 0; // shared memory in proportion
    double anonymous = 0; // what the process itself allocated, in megabytes
    QStringList descriptors; // what each leads to, a socket's or pipe's number left out
    QStringList threads; // by name
    QMap<QString, double> mappings; // megabytes by what is mapped
};

// Shared memory by what is mapped, to tell the caches that fill from what grows.
QMap<QString, double> mappings(const QString& process)
{
    QMap<QString, double> megabytes;
    QString name;
    for (const QString& line : Files::readText(process + "/smaps").value_or("").split(u'\n')) {
        const QStringList words = line.simplified().split(u' ');
        if (words.size() >= 5 && words[0].contains(u'-') && !words[0].endsWith(u':'))
            name = words.size() > 5 ? words.mid(5).join(u' ') : "[anonymous]";
        else if (words[0] == "Pss:")
            megabytes[name] += words.value(1).toDouble() / 1e3;
    }
    return megabytes;
}

QStringList grown(const QMap<QString, double>& early, const QMap<QString, double>& late)
{
    QList<std::pair<double, QString>> growth;
    for (const auto& [name, megabytes] : late.asKeyValueRange())
        growth.append({megabytes - early.value(name), name});
    std::ranges::sort(growth, std::greater());
    QStringList lines;
    for (const auto& [megabytes, name] : growth.first(std::min<qsizetype>(growth.size(), 6)))
        lines.append(QString("%1 MB %2").arg(megabytes, 0, 'f', 1).arg(name));
    return lines;
}

Footprint footprint(Processes::Pid pid)
{
    static const QRegularExpression number(R"(:\[\d+\]$)");
    const QString process = "/proc/" + QString::number(pid);
    Footprint footprint{double(Processes::sample(1ms).value(pid).bytes) / 1e6, 0, {}, {}, mappings(process)};
    for (const QString& line : Files::readText(process + "/smaps_rollup").value_or("").split(u'\n')) {
        if (line.startsWith("Anonymous:"))
            footprint.anonymous = line.simplified().section(u' ', 1, 1).toDouble() / 1e3;
    }
    for (const QString& name : Files::list(process + "/fd")) {
        std::array<char, 4096> target{};
        const ssize_t size = ::readlink(QFile::encodeName(process + "/fd/" + name), target.data(), target.size());
        footprint.descriptors.append(QString::fromUtf8(target.data(), std::max<ssize_t>(size, 0)).remove(number));
    }
    for (const QString& thread : Files::list(process + "/task"))
        footprint.threads.append(Files::readText(process + "/task/" + thread + "/comm").value_or("").trimmed());
    return footprint;
}

// What `late` holds more of than `early`.
QStringList gained(QStringList early, const QStringList& late)
{
    QStringList more;
    for (const QString& target : late) {
        if (!early.removeOne(target))
            more.append(target);
    }
    return more;
}

// The stand-in agents take their inbox through the real hook every two seconds, as Claude Code does at each prompt,
// and keep what it handed them in a file named by their session id. They start with more lines than a terminal keeps,
// and of the same kind as later, so that their history takes as much memory from the start. Only a run as an agent,
// which comes with the hooks' settings, takes mail: the application's own calls of the program, to learn its sign-in
// and usage, end at once, so that no message waits for a check that has since ended and left its process id to
// another program.
class Mail {
public:
    Mail()
        : m_folder(Paths::join(Paths::home(), "soak-agents"))
    {
        Files::makeFolder(m_folder);
    }

    QByteArray agentScript() const
    {
        const QString hook = ShellWords::singleQuoted(Messages::installScript());
        const QString folder = ShellWords::singleQuoted(m_folder);
        return ("[ \"$1\" = --settings ] || exit 0; id=soak-$$; : >" + folder
                + "/$id; printf '\\033[32m%s\\033[0m line\\n' $(seq 3000); while sleep 2; do "
                  "printf '\\033[32m%s\\033[0m line\\n' 1 2 3 4 5 6 7 8; "
                  "printf '{\"session_id\":\"%s\"}' $id | "
                + hook + " hook UserPromptSubmit >>" + folder + "/$id; done")
            .toUtf8();
    }

    void post(QRandomGenerator& random)
    {
        const QStringList agents = Lists::filtered(Files::list(m_folder), live);
        if (agents.size() < 2)
            return;
        const QString from = agents[random.bounded(agents.size())];
        QString to = from;
        while (to == from)
            to = agents[random.bounded(agents.size())];
        const QString body = "Soak message #" + QString::number(m_sent.size()) + '.';
        m_sent.append(Messages::post(Messages::compose(from, from, to, to, body), "Message from " + from));
    }

    qsizetype sent() const { return m_sent.size(); }

    // Once every inbox is empty: the messages that never arrived, and those that arrived more than once.
    std::pair<qsizetype, qsizetype> misdelivered() const
    {
        std::ignore = test::waitUntil([this] { return !waiting(); }, 60s);
        QByteArray received;
        for (const QString& agent : Files::list(m_folder))
            received += Files::read(Paths::join(m_folder, agent)).value_or("");
        qsizetype lost = 0;
        qsizetype twice = 0;
        for (const Messages::Message& message : m_sent) {
            if (!live(message.to))
                continue; // it waits for a session that has ended, maybe one that a key started
            const qsizetype count = received.count(message.body.toUtf8());
            lost += count == 0;
            twice += count > 1;
            if (count != 1)
                qWarning().noquote() << message.body << "to" << message.to << "arrived" << count << "times, waits"
                                     << Messages::waiting(message);
        }
        return {lost, twice};
    }

private:
    // An agent's session id holds its process id, which may since have gone to another program.
    static bool live(const QString& agent)
    {
        const auto arguments = Processes::arguments(agent.section(u'-', 1).toInt());
        return arguments && arguments->join(u' ').contains("/claude");
    }

    bool waiting() const
    {
        return std::ranges::any_of(m_sent,
                                   [](const auto& message) { return live(message.to) && Messages::waiting(message); });
    }

    QString m_folder;
    QList<Messages::Message> m_sent;
};

// The JSON files that the application and the mailbox keep, and which of them no longer parse whole.
QStringList damagedFiles()
{
    QStringList damaged;
    for (const QString& folder : {LumvaneHome::path(""), Paths::parent(Preferences::path())}) {
        QDirIterator files(folder, {"*.json", "*.jsonl"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QByteArray content = Files::read(file).value_or("");
            const QByteArrayList lines = file.endsWith(".jsonl") ? content.split('\n') : QByteArrayList{content};
            if (std::ranges::any_of(lines,
                                    [](const QByteArray& line) { return !line.isEmpty() && !Json::parse(line); }))
                damaged.append(file);
        }
        QDirIterator setAside(folder, {"*.damaged*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (setAside.hasNext())
            damaged.append(setAside.next());
    }
    return damaged;
}

// Takes the stand-in backend down and up again, and counts the requests that it refused.
class Outages {
public:
    explicit Outages(test::StandInBackend& backend)
        : m_backend(backend)
    {
    }

    void toggle()
    {
        if (m_down)
            m_refused += m_backend.total() - m_since;
        m_since = m_backend.total();
        m_backend.setDown(m_down = !m_down);
    }

    void end()
    {
        if (m_down)
            toggle();
    }

    qsizetype refused() const { return m_refused; }

private:
    test::StandInBackend& m_backend;
    bool m_down = false;
    qsizetype m_since = 0;
    qsizetype m_refused = 0;
};

// Switches pages and sessions at random for so long, sends messages between the agents, kills the bridge now and then
// and takes the backend down for a while.
void wander(bench::LiveProduct& product, Duration time, QRandomGenerator& random, Mail& mail, Outages& outages)
{
    static const QStringList keys{"alt+1",      "alt+2",        "alt+3",       "alt+4",     "alt+6",
                                  "alt+7",      "alt+9",        "ctrl+Next",   "ctrl+Next", "ctrl+Next",
                                  "ctrl+Prior", "ctrl+shift+n", "ctrl+shift+s"};
    for (const QDeadlineTimer deadline(time); !deadline.hasExpired();) {
        Subprocess::run("/usr/bin/xdotool", {"key", keys[random.bounded(keys.size())]});
        test::await(delay(Duration(random.bounded(20, 800))));
        if (const auto bridge = product.bridge(); bridge && random.bounded(stepsBetweenKills) == 0)
            ::kill(*bridge, SIGKILL);
        if (random.bounded(stepsBetweenMessages) == 0)
            mail.post(random);
        if (random.bounded(stepsBetweenOutages) == 0)
            outages.toggle();
        if (!Processes::isAlive(product.application()))
            throw Failure("The application died.");
    }
    outages.end();
}

// Measured on the home page, since pages differ, once the workers that the last page kept busy have been let go.
std::pair<Footprint, Footprint> footprints(bench::LiveProduct& product)
{
    constexpr Duration workerExpiry = 30s; // Qt's, for an idle worker of a thread pool
    Subprocess::run("/usr/bin/xdotool", {"key", "ctrl+shift+n", "alt+2"});
    test::await(delay(workerExpiry + 5s));
    return {footprint(product.application()), footprint(product.server())};
}

// The application restores this sign-in from the keyring, and polls the backend with it.
void signIn(test::StandInBackend& backend)
{
    backend.use();
    cloud::SupabaseClient client;
    test::await(client.signInWithPassword(test::StandInBackend::email, test::StandInBackend::password));
    if (!test::await(Keychain::load("ai.lumvane.desktop.session", "session")))
        throw Failure("The sign-in didn't reach the keyring.");
}

} // namespace

// One minute, or as many as LUMVANE_TEST_SOAK_MINUTES says.
LUMVANE_BENCH(soak)
{
    const int minutes = std::max(qEnvironmentVariableIntValue("LUMVANE_TEST_SOAK_MINUTES"), 1);
    const Duration sixth = std::chrono::seconds(minutes * 10);
    QRandomGenerator random(1);
    test::PrivateBus bus;
    bus.startKeyring();
    test::StandInBackend backend;
    signIn(backend);
    Mail mail;
    Outages outages(backend);
    bench::LiveProduct product;
    product.addAgents(agentCount, mail.agentScript());

    for (int round = 0; round < 4; ++round) {
        product.startApplication();
        wander(product, sixth / 4, random, mail, outages);
        product.killApplication();
    }
    product.startApplication();
    wander(product, sixth, random, mail, outages);
    qInfo().noquote() << "The runtime's server is process" << product.server();
    const auto [earlyApplication, earlyServer] = footprints(product);
    wander(product, sixth * 2, random, mail, outages);
    const auto [middleApplication, middleServer] = footprints(product);
    wander(product, sixth * 2, random, mail, outages);
    const qsizetype requestsBefore = backend.total();
    const auto [application, server] = footprints(product);
    const qsizetype requestsAfter = backend.total() - requestsBefore;

    const QString lead = "Soak of " + QString::number(minutes) + " min: ";
    const double lost = double(agentCount - bench::LiveProduct::liveAgents());
    const QStringList damaged = damagedFiles();
    const auto [undelivered, twice] = mail.misdelivered();
    const QStringList moreDescriptors = gained(earlyApplication.descriptors, application.descriptors)
        + gained(earlyServer.descriptors, server.descriptors);
    const auto line = [](const Footprint& early, const Footprint& middle, const Footprint& late) {
        return QString("%1, %2 and %3 (%4, %5 and %6 its own)")
            .arg(early.megabytes)
            .arg(middle.megabytes)
            .arg(late.megabytes)
            .arg(early.anonymous)
            .arg(middle.anonymous)
            .arg(late.anonymous);
    };
    qInfo().noquote() << "Memory in MB, early, middle and late: application"
                      << line(earlyApplication, middleApplication, application) << "runtime"
                      << line(earlyServer, middleServer, server);
    qInfo().noquote() << "Grown in the application:" << grown(earlyApplication.mappings, application.mappings)
                      << "in the runtime:" << grown(earlyServer.mappings, server.mappings);
    if (!damaged.isEmpty() || !moreDescriptors.isEmpty()) {
        qWarning().noquote() << "Damaged:" << damaged << "Descriptors gained:" << moreDescriptors
                             << "Threads gained:" << gained(earlyApplication.threads, application.threads);
    }
    bench::report(lead + "agents lost, files damaged", lost + double(damaged.size()), "", bench::atMost(0));
    bench::report(lead + "messages of " + QString::number(mail.sent()) + " lost, delivered twice",
                  double(undelivered + twice), "", bench::atMost(0));
    bench::report(lead + "backend requests refused in outages", double(outages.refused()), "", bench::atLeast(1));
    bench::report(lead + "backend requests in the 35 s after the last outage", double(requestsAfter), "",
                  bench::atLeast(1));
    bench::report(lead + "application's memory, late against early", application.megabytes / earlyApplication.megabytes,
                  "×", bench::atMost(1.15));
    bench::report(lead + "runtime's memory, late against early", server.megabytes / earlyServer.megabytes, "×",
                  bench::atMost(1.15));
    bench::report(lead + "application's own memory, late against middle",
                  application.anonymous / middleApplication.anonymous, "×", bench::atMost(1.05));
    bench::report(lead + "runtime's own memory, late against middle", server.anonymous / middleServer.anonymous, "×",
                  bench::atMost(1.05));
    bench::report(lead + "descriptors gained", double(moreDescriptors.size()), "", bench::atMost(4));
}
