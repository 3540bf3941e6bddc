#include "support/app/SampleWorld.h"

#include "app/AppModel.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Dates.h"
#include "base/Settings.h"
#include "core/agents/StatusWord.h"
#include "support/Test.h"

#include <QFile>
#include <QJsonDocument>

#include <csignal>
#include <sys/prctl.h>

namespace lumvane::test {
namespace {

constexpr char agentScript[] = R"(
[ -t 0 ] || { echo 2.1.0; exit; }
screen=idle
for argument; do
    case $argument in --screen=*) screen=${argument#*=} ;; esac
done
report() { printf '\033]7501;state=%s\033\\' "$1"; }
cat "$screens/$(basename "$0")-$(echo "$screen" | sed s/done/idle/).txt"
case $screen in
working) report working ;;
permission) report blocked:kind=permission ;;
done) report working; report done ;;
esac
while read -r line; do echo "You said: $line"; done)";

constexpr char answer[] = R"(I found the cause. The total was rounded **before** the discount was applied:

```js
const total = round(subtotal - discount) + shipping;
```

- `cart.js` now rounds once, at the end
- three new tests cover coupons with odd cents

All 48 tests pass.)";

QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QString sampleID(int number)
{
    return QString("5d2c9e10-41b7-4f0a-8c33-%1").arg(number, 12, 10, QChar(u'0'));
}

} // namespace

SampleWorld::SampleWorld(AppModel& model)
    : storefront(makeRepository("code/storefront"))
    , billing(makeRepository("code/billing-api"))
{
    writeInHome("code/storefront/README.md", "# Storefront\n\nThe shop, its cart and its checkout.\n");
    writeInHome("code/storefront/src/cart.js",
                "export const total = (cart) => round(cart.subtotal - cart.discount);\n");
    for (const char* tool : {"claude", "codex"})
        scriptProgram(tool, "screens='" + sourcePath("tests/support/screens").toUtf8() + '\'' + agentScript);

    writeConversation(sampleID(1), "Speed up the product grid", storefront, 95);
    writeConversation(sampleID(2), "Explain how coupons are stacked", storefront, 26 * 60);
    writeConversation(sampleID(3), "Write the release notes for 2.4", storefront, 9 * 24 * 60);
    writeConversation(sampleID(4), "Add an index on invoices.customer_id", billing, 5 * 60);
    writeConversation(sampleID(5), "Find out why refunds are counted twice", billing, 3 * 24 * 60);
    writeSession(outsideWorking, "Migrate the image cache", storefront, "busy");
    writeSession(outsideWaiting, "Upgrade the tax library", billing, "waiting");
    settings().projects.setValue({storefront, billing});
    settings().readsHistory.setValue(true);

    startAgents(model);
    await(model.local().poll());
    await(model.tools().refreshSessions());
    if (!waitUntil([&] { return model.local().sessions().size() >= qsizetype(m_sessionProcesses.size()); }))
        throw Failure("The sample sessions weren't found.");
    settle();
}

SampleWorld::~SampleWorld()
{
    for (QProcess& process : m_sessionProcesses) {
        process.kill();
        process.waitForFinished();
    }
}

void SampleWorld::writeConversation(const QString& id, const QString& title, const QString& folder, int minutesAgo)
{
    const QDateTime when = Dates::now().addSecs(-60LL * minutesAgo);
    const auto message = [&](const QString& role, const QJsonValue& content) {
        return line({{"type", role},
                     {"uuid", id + '-' + role},
                     {"sessionId", id},
                     {"cwd", folder},
                     {"timestamp", when.toUTC().toString(Qt::ISODateWithMs)},
                     {"message", QJsonObject{{"role", role}, {"content", content}}}});
    };
    const QString project = QString(folder).replace(QRegularExpression("[^A-Za-z0-9]"), "-");
    QFile file(writeInHome(".claude/projects/" + project + '/' + id + ".jsonl",
                           message("user", title)
                               + message("assistant", QJsonArray{QJsonObject{{"type", "text"}, {"text", answer}}})
                               + line({{"type", "last-prompt"}, {"lastPrompt", title}, {"sessionId", id}})));
    file.open(QIODevice::ReadOnly);
    file.setFileTime(when, QFileDevice::FileModificationTime);
}

// Each session has a process of its own, which a test may stop.
void SampleWorld::writeSession(const QString& id, const QString& title, const QString& folder, const QString& status)
{
    QProcess& process = m_sessionProcesses.emplace_back();
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start("sleep", {"3600"});
    process.waitForStarted();
    const qint64 now = Dates::now().toMSecsSinceEpoch();
    writeConversation(id, title, folder, 2);
    writeInHome(QString(".claude/sessions/%1.json").arg(process.processId()),
                line({{"pid", process.processId()},
                      {"sessionId", id},
                      {"name", title},
                      {"cwd", folder},
                      {"status", status},
                      {"entrypoint", "cli"},
                      {"startedAt", now},
                      {"statusUpdatedAt", now - 4 * 60'000}}));
}

void SampleWorld::startAgents(AppModel& model)
{
    RuntimeStore& runtime = model.runtime();
    if (!waitUntil([&] { return runtime.phase() == RuntimeStore::Phase::ready; }))
        throw Failure("The runtime didn't come up. " + runtime.phase().message);

    const auto start = [&](const NewAgent& agent, AgentPhase::State phase) {
        const QString address = await(runtime.start(agent));
        if (!waitUntil([&] { return runtime.phases().value(address) == phase; })) {
            // What the roster saw, for whoever reads the failure: the phase and the agent's own report.
            const auto terminal = runtime.terminal(address);
            const QString reported = terminal && terminal->status ? terminal->status->state.text() : "nothing";
            throw Failure("A sample agent didn't reach \"" + statusWord(phase) + "\" but is \""
                          + statusWord(runtime.phases().value(address)) + "\", having reported " + reported
                          + ". Its screen: " + await(runtime.read(address)));
        }
        return address;
    };
    const auto agent = [](const QString& tool, const QString& screen, const QString& task, const QString& folder) {
        return NewAgent{
            .argv = {tool, "--screen=" + screen}, .task = task, .worktree = screen == "done", .cwd = folder};
    };
    const auto host = [&](const QString& address, int number, const QString& title, const QString& status) {
        await(runtime.label(address, {{"lumvane.session", sampleID(number)}}));
        writeSession(sampleID(number), title, storefront, status);
    };

    shell = start({.name = "shell", .cwd = storefront}, AgentPhase::idle);
    ended = start({.argv = {"sh", "-c", "echo 'error: 2 tests failed'; exit 1"}, .name = "build", .cwd = billing},
                  AgentPhase::ended);
    idle = start(agent("codex", "idle", "Review the invoice export", billing), AgentPhase::idle);
    done = start(agent("claude", "done", "Retry failed webhooks", billing), AgentPhase::done);
    working = start(agent("claude", "working", "Add search filters", storefront), AgentPhase::working);
    needsApproval = start(agent("claude", "permission", "Fix the checkout total", storefront), AgentPhase::needs);
    host(working, 6, "Add search filters", "busy");
    host(needsApproval, 7, "Fix the checkout total", "waiting");
}

} // namespace lumvane::test
