/*
 * Holds the link to the runtime, feeds the roster with what comes over it, and carries out what
 * the user asks of terminals. start() finds or installs the runtime, connect() opens a link, and
 * synchronize() fills the roster and sets the poller going, which reads the screens. When a link
 * drops, dropped() stops the poller and a timer calls connect() again. A link can change during
 * any wait, so work that spans several waits keeps a weak pointer to its link and compares it with
 * m_connection before it goes on.
 */
#include "core/agents/RuntimeStore.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "base/Workers.h"
#include "core/agents/BackgroundUp.h"
#include "core/agents/Changes.h"
#include "core/link/LinkLog.h"
#include "core/link/RuntimeConnection.h"
#include "core/link/RuntimeError.h"
#include "core/link/RuntimeJSON.h"
#include "core/link/TerminalLabels.h"

namespace lumvane {
namespace {

constexpr Duration betweenStopKeys = 300ms;
constexpr int interruptSeconds = 3;
// Looks are counted in intervals from the options: those at an interrupted agent in stopInterval,
// those before typing in readyInterval. Changing an interval therefore changes the whole wait.
constexpr int mostLooksAtInterrupted = 20;
constexpr int looksToSettleAfterInterrupt = 6;
constexpr int mostLooksBeforeTyping = 40;
constexpr int mostLooksAtStartingAgent = 240; // it is known to drop the task's Enter until then

// The labels that the application set on each runtime session's terminals.
QString ownLabelsPath()
{
    return LumvaneHome::path("terminal-labels.json");
}

struct Screen {
    std::optional<ScreenDetect::Detected> detected;
    std::optional<ScreenDetect::Question> question;

    bool blocked() const { return detected && detected->state == ScreenDetect::Detected::blocked; }
};

Task<Screen> examine(QString program, QString text, QString title)
{
    return background([=] {
        Screen screen{ScreenDetect::detect(program, text, title), {}};
        // A question is looked for only when the agent is blocked, so that a numbered list in
        // ordinary output isn't offered as one.
        if (screen.blocked())
            screen.question = ScreenDetect::question(text);
        return screen;
    });
}

// Setting up lasts as long as the file named by the terminal's setup label exists. A terminal that
// has ended or left the roster isn't setting up, so a loop that waits on this ends with it.
Task<bool> isSettingUp(std::optional<RuntimeTerminal> terminal)
{
    if (!terminal || !terminal->live())
        co_return false;
    co_return co_await background(
        [marker = terminal->label(TerminalLabels::setup).value_or(QString())] { return Files::exists(marker); });
}

// The labels' file is written one save at a time, in the order of the changes, so that the newest is the one kept.
const Workers& labelsWriter()
{
    static const Workers worker(1);
    return worker;
}

} // namespace

RuntimeStore::RuntimeStore()
    : RuntimeStore(Options())
{
}

// The session from the settings goes before QX_SESSION, and "default" is used when neither is set.
// It picks the entry in the labels' file, so it must be known before loadOwnLabels() runs.
RuntimeStore::RuntimeStore(Options options)
    : m_options(std::move(options))
    , m_session(settings().runtimeSession().value_or(qEnvironmentVariable("QX_SESSION", "default")))
{
    m_retry.setSingleShot(true);
    m_retry.callOnTimeout([this] { launch(connect()); });
    loadOwnLabels();
}

void RuntimeStore::loadOwnLabels()
{
    const auto text = Files::read(ownLabelsPath());
    const auto all = text ? Json::parseObject(*text) : std::nullopt;
    // Without a readable file nothing tells which labels are the application's, so adoptLabels()
    // will accept those of the first full list. A file that parses but has no entry for this
    // session doesn't lead to that.
    m_adoptsLabels = !all;
    if (const auto kept = all ? Json::tryDecode<OwnLabels>((*all)[m_session]) : std::nullopt)
        setOwnLabels(*kept);
}

void RuntimeStore::saveOwnLabels()
{
    // Until the link has listed every terminal, one that it hasn't listed yet may still be there.
    OwnLabels kept = ownLabels();
    if (phase() == Phase::ready) {
        const auto known = terminals();
        kept.removeIf([&](const auto& entry) {
            return !std::ranges::any_of(
                known, [&](const RuntimeTerminal& terminal) { return terminal.addressKey() == entry.key(); });
        });
    }
    // The file holds the labels of all sessions, so the worker reads it afresh and replaces this
    // session's entry alone. The labels are encoded before the job is queued, so changes made
    // after that belong to the next save.
    launch(labelsWriter().run([session = m_session, kept = Json::encode(kept)] {
        const QString path = ownLabelsPath();
        QJsonObject all = Json::parseObject(Files::read(path).value_or(QByteArray())).value_or(QJsonObject());
        all[session] = kept;
        // A failed write is only logged: the labels still hold in memory.
        try {
            Files::write(path, Json::compact(all), 0600);
        } catch (const Failure& failure) {
            qCWarning(linkLog).noquote() << "Runtime: couldn't keep the terminals' labels:" << failure.message;
        }
    }));
}

void RuntimeStore::adoptLabels(const QList<RuntimeTerminal>& listed)
{
    // The flag is cleared on the first pass, so labels are adopted once at most. Later lists may
    // carry labels that programs in the terminals have rewritten.
    if (!std::exchange(m_adoptsLabels, false))
        return;
    for (const RuntimeTerminal& terminal : listed) {
        if (terminal.labels)
            own(terminal, *terminal.labels);
    }
    saveOwnLabels();
}

Task<> RuntimeStore::start()
{
    m_phase = Phase(Phase::starting);
    co_await prepareEnvironment();
    const auto found =
        co_await m_scope(background([environment = environment()] { return RuntimeInstall::find(environment); }));
    if (!found) {
        m_phase = Phase(Phase::missing);
        co_return;
    }
    m_binary = *found;
    const auto installed = co_await installedVersion();
    // A failed update leaves m_binary at the runtime that was found, because installRuntime()
    // assigns it only after the installation has succeeded.
    if (installed && RuntimeInstall::isOutdated(*installed, RuntimeInstall::version()))
        co_await attempt(installRuntime()); // an old runtime is better than none
    co_await connect();
}

Task<> RuntimeStore::install()
{
    // A failed installation ends in the failed phase here, while start() goes on with the runtime
    // it has.
    try {
        co_await installRuntime();
        co_await connect();
    } catch (const std::exception& error) {
        m_phase = Phase(Phase::failed, describe(error));
    }
}

// Gives a shorter socket path when the holder's socket in the session's folder would not fit into
// a socket address, and nothing when it fits or when the environment already names a place.
std::optional<QString> RuntimeStore::shortSocket(const QString& session, const Environment& environment)
{
    constexpr qsizetype socketAddressSize = 104;
    constexpr qsizetype headroom = 9;

    const auto value = [&](const char* name) { return Strings::nonEmpty(environment.value(name)); };
    if (value("QX_SOCKET") || value("XDG_RUNTIME_DIR"))
        return std::nullopt;
    const QString home = value("HOME").value_or(Paths::home());
    const QString state = value("XDG_STATE_HOME").value_or(Paths::join(home, ".local/state"));
    const QString folder = Paths::join(Paths::join(state, "lumvane-runtime"), session);
    // The session's name counts twice, as folder and as file, and the limit is in bytes, hence
    // UTF-8. Under /home/user with the default state folder, a name of 20 bytes makes a path of
    // 93, and 93 + 9 = 102 fits. One of 21 makes 95, and 104 isn't below 104, so it gets the
    // shorter path.
    if (Paths::join(folder, session + ".holder.sock").toUtf8().size() + headroom < socketAddressSize)
        return std::nullopt;
    return Paths::join(folder, "core.sock");
}

Task<> RuntimeStore::prepareEnvironment()
{
    // An environment that has been read is kept, so later calls return at once. m_environment is
    // assigned last, so a failure on the way leaves it empty and the next call tries again.
    if (!environment().isEmpty())
        co_return;
    Environment login = co_await m_scope(background(m_options.loginEnvironment));
    login.insert("QX_SESSION", m_session);
    if (const auto socket = shortSocket(m_session, login))
        login.insert("QX_SOCKET", *socket);
    m_environment = login;
}

Task<> RuntimeStore::installRuntime()
{
    m_phase = Phase(Phase::installing);
    co_await prepareEnvironment();
    m_binary = co_await m_scope(RuntimeInstall::install(environment(), m_options.archive()));
}

Task<std::optional<QString>> RuntimeStore::installedVersion()
{
    return m_scope(background([binary = m_binary] { return RuntimeInstall::installedVersion(binary); }));
}

Task<> RuntimeStore::connect()
{
    // A call from elsewhere can come while a retry is due; without this the timer would then open
    // a second link.
    m_retry.stop();
    auto link = std::make_shared<RuntimeConnection>(m_binary, environment());
    QJsonObject hello;
    try {
        hello = co_await m_scope(link->connect(m_scope.token()));
    } catch (const std::exception& error) {
        m_phase = Phase(Phase::failed, describe(error));
        co_return;
    }
    const std::optional<qint64> server = Json::integer(hello["pid"]);
    // Another pid means another server, whose predecessor took its terminals along. On the first
    // connection m_server is still empty, so nothing counts as new then.
    const bool newServer = server && m_server && *server != *m_server;
    m_server = server;
    link->onEvent = [this](const RuntimeEvent& event) { apply(event); };
    link->onMissed = [this](const auto& listed) { missed(listed); };
    link->onDisconnect = [this](const QString& message) { dropped(message); };
    // The new link is in place before the old one is disconnected, so a synchronize() still under
    // way for the old one finds that it is no longer current and leaves the phase alone.
    if (const auto earlier = std::exchange(m_connection, std::move(link)))
        earlier->disconnect();
    co_await synchronize(m_connection, newServer);
}

// Gives up without a word once `link` has dropped or been replaced: the phase is no longer its business.
Task<> RuntimeStore::synchronize(std::weak_ptr<RuntimeConnection> link, bool newServer)
{
    // The first test matters: with both links gone, an empty lock() would equal an empty
    // m_connection and pass for current.
    const auto isCurrent = [&] { return m_connection && m_connection == link.lock(); };
    try {
        const QList<RuntimeTerminal> listed = co_await m_scope(connection().subscribe());
        // Goes before replace(), which keeps finished terminals but drops live ones that aren't
        // listed. Ended first, the old server's terminals stay in view with their last screens.
        if (newServer)
            endWithTheServer(listed);
        replace(listed);
    } catch (const std::exception& error) {
        if (isCurrent())
            m_phase = Phase(Phase::failed, describe(error));
        co_return;
    }
    // This list asks for all terminals, the finished ones too. A failure here doesn't stop the
    // link from becoming ready; labels then wait for a later synchronization to be adopted.
    const auto all = co_await attempt(listTerminals());
    for (const RuntimeTerminal& terminal : all.value_or(QList<RuntimeTerminal>()))
        add(terminal, Alert::ifDue);
    if (all)
        adoptLabels(*all);
    m_version = co_await installedVersion();
    // The link may have dropped during the waits above, and setting `ready` now would cover the
    // failed phase that dropped() has set.
    if (!isCurrent())
        co_return;
    m_phase = Phase(Phase::ready);
    m_poller.start(m_options.pollInterval, [this] { return readScreens(); });
    co_await refreshExtras();
}

// A server that went, killed or crashed, took its terminals along. Those of other machines run on, and come back.
void RuntimeStore::endWithTheServer(const QList<RuntimeTerminal>& listed)
{
    QStringList ended;
    // terminals() hands out a copy, so apply() can change the roster during the loop.
    for (const RuntimeTerminal& known : terminals()) {
        if (known.machine() || Lists::find(listed, &RuntimeTerminal::address, known.address))
            continue;
        // The new server can't be asked for these screens, so the last one seen moves to where
        // read() looks once a terminal has ended. This comes before the test for live ones, so
        // terminals that had finished earlier keep theirs too.
        if (m_screens.contains(known.address))
            m_lastScreens.insert(known.address, m_screens.take(known.address));
        if (!known.live())
            continue;
        // The ending is put in the form of a runtime event, so that the roster treats it like one
        // that the runtime reported.
        const QJsonObject data{{"reason", Json::nameOf(RuntimeTerminal::Ending::killed)},
                               {"finished_ms", double(QDateTime::currentMSecsSinceEpoch())}};
        apply({.type = RuntimeEvent::Type::finished, .terminal = known.address, .data = data});
        if (!known.isBackground())
            ended << known.displayName();
    }
    if (!ended.isEmpty() && onNotice) {
        onNotice("The Lumvane Runtime stopped, and " + Format::locale().createSeparatedList(ended) + " ended with it.");
    }
}

void RuntimeStore::missed(const std::optional<QList<RuntimeTerminal>>& listed)
{
    // When the link brings no list along, the runtime is asked for one. Either way the roster is
    // set from a whole list, since single events can't fill the gap.
    if (listed)
        replace(*listed);
    else
        m_scope.run(listTerminals(), [this](const QList<RuntimeTerminal>& terminals) { replace(terminals); });
    m_scope.launch(refreshExtras()); // the runtime also says this when a machine comes or goes
}

void RuntimeStore::dropped(const QString& message)
{
    // The link goes first, so work that resumes after this finds none and call() throws instead of
    // using a dead one.
    m_connection.reset();
    m_poller.stop();
    m_phase = Phase(Phase::failed, message);
    m_retry.start(m_options.retryDelay);
}

Task<> RuntimeStore::refreshExtras()
{
    // The two lists are independent: one that can't be read keeps its earlier value and doesn't
    // hold up the other.
    if (const auto machines = co_await attempt(list<RuntimeMachine>("machine.list", "machines")))
        m_machines =
            Lists::filtered(*machines, [](const RuntimeMachine& machine) { return machine.temporary != true; });
    if (const auto templates = co_await attempt(list<RuntimeTemplate>("templates.list", "templates")))
        m_templates = Lists::filtered(*templates, [](const RuntimeTemplate& item) { return !item.error; });
}

Task<> RuntimeStore::readScreens()
{
    // The pass belongs to its link, which it doesn't keep: a link that goes ends its pending calls.
    const std::weak_ptr<RuntimeConnection> link = m_connection;
    if (!m_connection)
        co_return;
    const auto snapshot = terminals();
    m_screens.removeIf([&](const auto& screen) { return !snapshot.contains(screen.key()); });
    for (const RuntimeTerminal& listed : snapshot) {
        if (!listed.live() || listed.isBackground())
            continue;
        // The wait in the round before may have outlasted the link. The rest of this pass would
        // then go over the new link, so it stops here.
        if (link.lock() != m_connection)
            co_return;
        const auto reply = co_await attempt(call("terminal.read", {{"terminal", listed.address}, {"lines", 0}}));
        const auto text = reply ? Json::string((*reply)["text"]) : std::nullopt;
        // Looked up again after the wait, because the terminal may have been removed meanwhile, or
        // its tool and title may have changed since the snapshot.
        const auto agent = terminal(listed.address);
        if (!text || !agent)
            continue;
        m_screens.insert(listed.address, *text);
        const Screen screen = co_await m_scope(examine(agent->tool(), *text, latestTitle(*agent)));
        noteScreen(listed.address, screen.detected, screen.question);
    }
}

RuntimeConnection& RuntimeStore::connection() const
{
    if (!m_connection)
        throw RuntimeError("The Lumvane Runtime isn't connected.");
    return *m_connection;
}

// The arguments are taken by value because a coroutine outlives the expression that calls it: a
// reference to a temporary would dangle after the first wait.
Task<QJsonValue> RuntimeStore::call(QString method, QJsonObject params)
{
    co_return co_await m_scope(connection().call(method, params));
}

template <typename T>
Task<QList<T>> RuntimeStore::list(QString method, QString key, QJsonObject params)
{
    co_return RuntimeJSON::list<T>(Json::decode<QJsonObject>(co_await call(method, params)), key);
}

Task<QList<RuntimeTerminal>> RuntimeStore::listTerminals()
{
    return list<RuntimeTerminal>("terminal.list", "terminals", {{"all", true}});
}

Task<QString> RuntimeStore::start(NewAgent agent, std::optional<AgentLauncher::Size> size)
{
    connection(); // without one, no worktree is to be made
    // run() checks this against the current link, so a plan made while one link was up isn't
    // carried out over the next.
    const std::weak_ptr<RuntimeConnection> link = m_connection;
    QSet<QString> taken;
    for (const RuntimeTerminal& terminal : terminals()) {
        // Only live terminals hold on to their names, so the name of a finished one can be used
        // again.
        if (terminal.live() && terminal.name)
            taken << *terminal.name;
    }
    QSet<QString> templateNames;
    for (const RuntimeTemplate& offered : templates())
        templateNames << offered.name;
    const AgentLauncher::Plan plan = co_await m_scope(background([=, environment = environment()] {
        return AgentLauncher::plan(agent, taken, templateNames, size, environment);
    }));

    RuntimeTerminal started;
    // C++ allows no co_await in a catch block, so the exception is kept and thrown again once the
    // file with the secrets has been removed.
    std::exception_ptr failed;
    try {
        started = co_await run(link, plan.params);
    } catch (...) {
        failed = std::current_exception();
    }
    if (failed) {
        if (plan.secretFile)
            co_await background([secret = *plan.secretFile] { Files::remove(secret); });
        std::rethrow_exception(failed);
    }
    // The typing goes on by itself, so the caller gets the address before the task is in the
    // terminal. A failure there can reach the user only as a notice.
    if (plan.pendingTask) {
        m_scope.launch(typeWhenReady(started.address, *plan.pendingTask),
                       noticeWith("Couldn't type the task into " + started.displayName() + "."));
    }
    co_return started.address;
}

Task<QString> RuntimeStore::startAgain(QString address)
{
    const auto old = terminal(address);
    // Worked out before remove(), which takes the terminal's record out of the roster.
    const auto agent = old ? AgentLauncher::resume(*old) : std::nullopt;
    if (!agent)
        throw RuntimeError("This one wasn't started by Lumvane, so there is nothing to start again.");
    co_await remove(address);
    co_return co_await start(*agent);
}

Task<RuntimeTerminal> RuntimeStore::run(std::weak_ptr<RuntimeConnection> link, QJsonObject params)
{
    if (link.lock() != m_connection)
        throw RuntimeError("The Lumvane Runtime isn't connected.");
    const auto started = RuntimeJSON::decode<RuntimeTerminal>(co_await call("terminal.run", params));
    // The labels come from the request and not from the reply, as only those are known to be the
    // application's. They are recorded before add(), so that the terminal never shows without
    // them.
    own(started, RuntimeJSON::tryDecode<RuntimeTerminal::Labels>(params["labels"]).value_or(RuntimeTerminal::Labels()));
    add(started, Alert::never);
    saveOwnLabels();
    co_return started;
}

Task<> RuntimeStore::typeWhenReady(QString address, QString task)
{
    // The terminal is looked up anew in each round, so this wait also ends when the terminal does.
    while (co_await m_scope(isSettingUp(terminal(address))))
        co_await m_scope.delay(m_options.readyInterval);

    QString previous;
    for (int looks = 1;; ++looks) {
        co_await m_scope.delay(m_options.readyInterval);
        // Throws when there is no link. Without it, attempt() below would swallow that failure and
        // the loop would go on looking at empty text.
        connection();
        const auto agent = terminal(address);
        if (!agent || !agent->live())
            throw RuntimeError("It ended before it was ready.");
        const QString text = (co_await attempt(read(address))).value_or(QString());
        // Settled means that two looks in a row show the same text and that it isn't blank. A
        // failed read counts as blank, so it can't settle the screen, but it does use up a look.
        const bool settled = std::exchange(previous, text) == text && !text.trimmed().isEmpty();
        // A tool that is still starting gets no credit for a settled screen and is waited for
        // until look 240; any other is ready once settled, or at look 40. A blocked screen sets
        // the count to 0, so the next look is number 1 again.
        const bool starting = ScreenDetect::isStartingUp(agent->tool(), text);

        // The task's Enter would answer a start-up dialog in the user's name, so the wait begins after it.
        if ((co_await m_scope(examine(agent->tool(), text, latestTitle(*agent)))).blocked())
            looks = 0;
        else if (starting ? looks >= mostLooksAtStartingAgent : settled || looks >= mostLooksBeforeTyping)
            break;
    }
    // What the user has begun to type there in the meantime is theirs, so the task waits until the line is empty.
    // Of a tool whose screen doesn't tell, the settled screen of its new terminal stands for an empty line.
    while (co_await inputLine(address) == ScreenDetect::InputLine::inUse) {
        co_await m_scope.delay(m_options.readyInterval);
        const auto agent = terminal(address);
        if (!agent || !agent->live())
            throw RuntimeError("It ended before it was ready.");
    }
    co_await send(address, task);
}

FailureHandler RuntimeStore::noticeWith(const QString& lead)
{
    return [this, lead](const QString& reason) {
        if (onNotice)
            onNotice(lead + " " + reason);
    };
}

Task<> RuntimeStore::send(QString address, QString text, bool force)
{
    // A function rather than a finished object, so that a long text is turned into JSON on the
    // worker as well.
    const auto params = [address, text, force] {
        QJsonObject params{{"terminal", address}, {"text", text}};
        if (force)
            params.insert("force", true);
        return params;
    };
    // Writing out a text of megabytes would take the main thread longer than a frame.
    constexpr qsizetype longestOnMain = 65'536;
    // The size is in UTF-16 units, not bytes, and a text of exactly 65,536 still takes the short
    // way.
    if (text.size() > longestOnMain)
        co_await m_scope(connection().callWritingOnWorker("terminal.send", params));
    else
        co_await call("terminal.send", params());
}

Task<bool> RuntimeStore::sendOntoEmptyLine(QString address, QString text, Words words)
{
    // False tells the caller that the line is in use and nothing was sent. An unknown line stops
    // only the words of others, with an error; the rest are sent all the same.
    const auto line = co_await inputLine(address);
    if (line == ScreenDetect::InputLine::unknown && words == Words::others) {
        throw RuntimeError("Lumvane can't tell from its screen whether its input line is empty, so it types nothing "
                           "there.");
    }
    if (line == ScreenDetect::InputLine::inUse)
        co_return false;
    co_await send(address, text);
    co_return true;
}

Task<ScreenDetect::InputLine> RuntimeStore::inputLine(QString address)
{
    // Of a terminal that we don't know, the runtime's answer to what is sent tells.
    const auto agent = terminal(address);
    const QString tool = agent ? agent->tool() : QString();
    // There is no way to read the input line of a tool that isn't among the known ones, so it
    // counts as empty and not as unknown, and sendOntoEmptyLine() will send to it.
    if (!ScreenDetect::knownAgents().contains(tool))
        co_return ScreenDetect::InputLine::empty;
    co_return ScreenDetect::inputLine(tool, co_await read(address, 0, false));
}

Task<> RuntimeStore::keys(QString address, QStringList names)
{
    co_await call("terminal.keys", {{"terminal", address}, {"keys", Json::encode(names)}});
}

Task<QString> RuntimeStore::read(QString address, int lines, bool faint)
{
    const auto known = terminal(address);
    // A kept screen is used only when the terminal is known to have ended; a live one is always
    // asked for anew. `lines` and `faint` have no effect on a kept screen.
    if (const auto last = m_lastScreens.find(address); last != m_lastScreens.end() && known && !known->live())
        co_return *last;
    QJsonObject params{{"terminal", address}, {"lines", lines}};
    if (!faint)
        params.insert("faint", false);
    const QJsonValue reply = co_await call("terminal.read", params);
    co_return reply["text"].toString();
}

Task<> RuntimeStore::answer(QString address, ScreenDetect::Question question, qint64 option)
{
    const bool offered = Lists::find(question.options, &ScreenDetect::Question::Option::number, option).has_value();
    // The screen is read again right before the key is sent, and the whole question must be the
    // same: the number 2 may mean something else in the next one. An option that wasn't offered is
    // refused without reading.
    if (!offered || ScreenDetect::question(co_await read(address)) != question)
        throw RuntimeError("That question is no longer on its screen, so nothing was sent.");
    co_await keys(address, {QString::number(option)});
    // Dropped at once, so that the question isn't offered again until a later look at the screen
    // finds one.
    forgetQuestion(address);
}

Task<> RuntimeStore::interrupt(QString address)
{
    const auto agent = terminal(address);
    const auto stopKeys = agent ? ScreenDetect::stopKeys(agent->tool()) : std::nullopt;
    // A tool without stop keys of its own, or a terminal that the roster doesn't know, gets the
    // runtime's interrupt instead.
    if (!stopKeys) {
        co_await call("terminal.interrupt", {{"terminal", address}, {"timeout", interruptSeconds}});
        co_return;
    }
    for (qsizetype index = 0; index < stopKeys->size(); ++index) {
        // The pause lies between keys only: two keys take one pause of 300 ms, and a single key
        // takes none.
        if (index > 0)
            co_await m_scope.delay(betweenStopKeys);
        co_await keys(address, {stopKeys->at(index)});
    }
}

Task<> RuntimeStore::interruptAndWait(QString address)
{
    // Asks the roster each time, because events and screen reads change the phase during the waits
    // below.
    const auto isWorking = [&] {
        const auto agent = terminal(address);
        return agent && phase(*agent) == AgentPhase::working;
    };
    if (!isWorking())
        co_return;
    co_await interrupt(address);
    // Running out of looks is no error, so a return doesn't prove that the agent has stopped.
    // After the interrupt this takes at most 20 + 6 = 26 stop intervals.
    for (int looks = 0; looks < mostLooksAtInterrupted; ++looks) {
        co_await m_scope.delay(m_options.stopInterval);
        if (!isWorking())
            break;
    }
    co_await m_scope.delay(looksToSettleAfterInterrupt * m_options.stopInterval);
}

Task<> RuntimeStore::stop(QString address)
{
    co_await call("terminal.kill", {{"terminal", address}});
}

Task<> RuntimeStore::label(QString address, RuntimeTerminal::Labels labels)
{
    // Looked up before the call, as the terminal may have left the roster by the time the reply
    // comes. The labels become the application's own only after the runtime has accepted them,
    // since a failed call throws before own().
    const auto known = terminal(address);
    co_await call("terminal.label", {{"terminal", address}, {"labels", Json::encode(labels)}});
    if (known) {
        own(*known, labels);
        saveOwnLabels();
    }
}

Task<> RuntimeStore::remove(QString address)
{
    try {
        co_await call("terminal.rm", {{"terminal", address}});
    } catch (const RuntimeError& error) {
        // A terminal that the runtime no longer has counts as removed, so its record here goes
        // too. After any other failure the record stays.
        if (error.kind != RuntimeError::Kind::not_found)
            throw;
    }
    forget(address);
    m_lastScreens.remove(address);
}

Task<std::shared_ptr<TerminalStream>> RuntimeStore::attach(QString address, int cols, int rows, int history,
                                                           bool observe, TerminalStream::DataHandler onData,
                                                           TerminalStream::CloseHandler onClose)
{
    co_return co_await m_scope(
        connection().attach(address, cols, rows, history, observe, std::move(onData), std::move(onClose)));
}

Task<> RuntimeStore::addMachine(QString target, std::optional<QString> name)
{
    QJsonObject params{{"target", target}};
    if (Strings::nonEmpty(name))
        params.insert("name", *name);
    co_await call("machine.add", params);
    // refreshExtras() keeps its failures to itself, so this call succeeds once the runtime has
    // taken the machine, even if the lists can't be read again.
    co_await refreshExtras();
}

Task<> RuntimeStore::removeMachine(QString id)
{
    co_await call("machine.rm", {{"machine", id}});
    co_await refreshExtras();
}

Task<QString> RuntimeStore::changes(RuntimeTerminal terminal)
{
    const auto folder = Changes::folder(terminal);
    if (!folder)
        throw RuntimeError("Changes are shown for agents on this computer.");
    co_return co_await changes(*folder, terminal.label(TerminalLabels::base));
}

Task<QString> RuntimeStore::changes(QString folder, std::optional<QString> base)
{
    // Git blocks, so it runs on a worker, with copies of the folder, the base and the environment
    // taken on the calling side.
    return background([=, environment = environment()] { return Changes::text(folder, base, environment); });
}

Task<std::optional<QString>> RuntimeStore::changeSummary(RuntimeTerminal terminal)
{
    // A terminal on another machine simply has no summary, where changes() throws a message for
    // the user.
    const auto folder = Changes::folder(terminal);
    if (!folder)
        co_return std::nullopt;
    co_return co_await changeSummary(*folder, terminal.label(TerminalLabels::base));
}

Task<std::optional<QString>> RuntimeStore::changeSummary(QString folder, std::optional<QString> base)
{
    return background([=, environment = environment()] { return Changes::summary(folder, base, environment); });
}

Task<> RuntimeStore::ensureBackgroundUp()
{
    // Kept for run(), which refuses to start the runner when the link has changed during the check
    // of the files.
    const std::weak_ptr<RuntimeConnection> link = m_connection;
    if (!m_connection || phase() != Phase::ready) {
        m_backgroundUpSkip = QString("The Lumvane Runtime isn't running");
        co_return;
    }
    auto check = co_await m_scope(
        background([environment = environment()] { return BackgroundUp::read(LumvaneHome::url(), environment); }));
    // Asked only now, because an overlapping call may have started the runner meanwhile.
    check.running = takesSessions() || m_startingRunner;
    if (const auto reason = BackgroundUp::skipReason(check)) {
        // When a runner is up or being started in a terminal here, that is the wanted state, so no
        // reason is shown, whichever one skipReason() gave.
        m_backgroundUpSkip = check.running ? std::nullopt : reason;
        co_return;
    }

    std::optional<QString> failure;
    // No wait lies between reading this flag above and setting it here, so two overlapping calls
    // can't both get this far.
    m_startingRunner = true;
    try {
        co_await run(link, BackgroundUp::runParams(*check.cli, Paths::home()));
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    // Reached after a caught failure too; a flag left set would make later calls believe that a
    // runner is starting. After a success run() has already added the terminal, so takesSessions()
    // can take over from the flag.
    m_startingRunner = false;
    m_backgroundUpSkip = failure;
}

} // namespace lumvane
