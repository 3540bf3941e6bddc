#include "app/approvals/ApprovalStore.h"

#include "base/Lists.h"
#include "base/Marks.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "base/Watch.h"
#include "base/Workers.h"
#include "core/hooks/Messages.h"
#include "core/setup/CodingAgent.h"
#include "platform/Notifications.h"

namespace lumvane {
namespace {

constexpr double heartbeatSeconds = 3;
constexpr int bodyLength = 300;
// Requests announced each by a notification of its own at once; one more notification counts the others.
constexpr qsizetype fewAtOnce = 3;
const QString moreWaiting = "approvals-waiting";
// The count of an earlier run's notification, which may say any number.
constexpr qsizetype unknownCount = -1;

const QString identifierHead = "approval-";

QString identifier(const QString& id)
{
    return identifierHead + id;
}

struct Body {
    QString text;
    bool whole = true;
    bool oneLine = true;
    Marks::Tally marks;
    bool reorders = false;
};

// The desktop lays out a notification's text, and may draw as boxes the isolates that our own views lay each word of a
// command or a path out with: it is handed only the marks. Without them right-to-left words may change places, and
// such a text is allowed only where it is laid out word by word.
struct Told {
    QString text;
    bool reorders = false;
};

Told inNotification(const QString& marked)
{
    const QString text = Marks::withoutIsolates(marked);
    return {text, text.size() != marked.size()};
}

// Of a request's parts, one after the other, a line each: the marked text of as many units as a notification
// shows.
class BodyText {
public:
    void add(QStringView part, const Marks::Reading& reading)
    {
        const qsizetype room = std::max<qsizetype>(enough - m_raw, 0);
        m_cut = m_cut || part.size() > room;
        const QString head = part.first(std::min(part.size(), room)).toString();
        m_raw += head.size() + 1;
        if (m_parts++ > 0)
            m_text += u'\n';
        const Marks::Marked marked = Marks::marked(head, reading);
        const Told told = inNotification(marked.text);
        m_text += told.text;
        m_reorders = m_reorders || told.reorders;
        m_marks += marked.tally;
    }

    Body shortened() const
    {
        const QString shown = Strings::truncated(m_text, bodyLength);
        const bool whole = !m_cut && shown.size() == m_text.size();
        return {m_cut && shown.size() == m_text.size() ? shown + u'…' : shown, whole, !m_text.contains(u'\n'), m_marks,
                m_reorders};
    }

private:
    static constexpr qsizetype enough = 8 * bodyLength; // units, more than the characters shown
    QString m_text;
    qsizetype m_raw = 0;
    qsizetype m_parts = 0;
    bool m_cut = false;
    Marks::Tally m_marks;
    bool m_reorders = false;
};

// The heartbeat and the agents' settings are written one after the other, in the order asked for, so that no heartbeat
// still on its way outlives the store's stopping and no setting outruns the one asked for after it.
const Workers& inOrder()
{
    static const Workers worker(1);
    return worker;
}

constexpr Marks::Reading asLines{.imitations = true};
constexpr Marks::Reading asOneLine{.oneLine = true, .imitations = true, .words = true};
constexpr Marks::Reading asCommand{.imitations = true, .words = true};

// What allowing allows, as much as a notification shows of it: the file and each other field on a line of its own,
// their line feeds marked, and the text or the change between them, with what would hide or imitate in them marked.
// A cut says so.
Body allowedHead(const Approvals::Request& request)
{
    const Allowed::Shown& allowed = request.allowed;
    BodyText body;
    if (allowed.isEmpty() && !request.detail.isEmpty())
        body.add(request.detail, asLines);
    if (!allowed.file.isEmpty())
        body.add(allowed.file, asOneLine);
    if (!allowed.body.isEmpty()) {
        QString text;
        for (const Allowed::Run& run : allowed.body)
            text += run.text;
        body.add(text, allowed.command ? asCommand : asLines);
    }
    for (const QString& field : allowed.fields)
        body.add(field, asOneLine);
    return body.shortened();
}

} // namespace

ApprovalStore::ApprovalStore(Notifications& notifications, Clock clock, BeatClock& beats)
    : m_notifications(notifications)
    , m_enabled(settings().answerPermissionPrompts() && Approvals::connected())
    , m_clock(std::move(clock))
    , m_poller(beats)
{
    // A run before this one may have ended without withdrawing its notifications: they go with their requests, and
    // answer them meanwhile.
    for (const Notification& shown : m_notifications.shown()) {
        // Its count is told again, or the notification goes, once the requests have been read.
        if (shown.identifier == moreWaiting)
            m_waitingAnnounced = unknownCount;
        if (!shown.identifier.startsWith(identifierHead))
            continue;
        const QString id = shown.identifier.sliced(identifierHead.size());
        m_notified.insert(id, shown);
        if (!Lists::find(shown.actions, &Notification::Action::id, QString("allow")))
            m_unsaid.insert(id);
    }
}

void ApprovalStore::start(Duration interval)
{
    if (enabled()) {
        launch(background([] { Approvals::installScript(); }));
    } else {
        stopListening();
        take({});
        launch(background([] { Approvals::prune(); }));
    }
    m_poller.start(interval, [this] { return refresh(); }, Poller::First::now, Poller::Pace::fixed);
}

void ApprovalStore::stop()
{
    m_poller.stop();
    m_scope.restart();
    stopListening();
    take({});
}

void ApprovalStore::stopListening()
{
    launch(inOrder().run([] { Approvals::stopListening(); }));
}

Task<> ApprovalStore::setEnabled(bool on)
{
    if (on) {
        co_await m_settingsScope(inOrder().run([] {
            Approvals::connect(Messages::claudeSettingsURL(),
                               Messages::codexInstalled() ? std::optional(Messages::codexHooksURL()) : std::nullopt);
        }));
    } else {
        co_await m_settingsScope(
            inOrder().run([] { Approvals::disconnect(Messages::claudeSettingsURL(), Messages::codexHooksURL()); }));
        stopListening();
        m_scope.restart();
        take({});
        launch(background([] { Approvals::prune(); }));
    }
    settings().answerPermissionPrompts.setValue(on);
    m_enabled = on;
    m_lastListen.reset();
    m_poller.trigger();
}

void ApprovalStore::answer(const QString& id, Approvals::Answer answer)
{
    const auto request = Lists::find(pending(), &Approvals::Request::id, id);
    if (!request)
        return;
    try {
        // The card and the notification go only once the hook can find the answer, and say at once when it can't be
        // written: the one file of the answer is written here. It is small and in our own folder.
        const WaitingAllowed answering("an approval's answer, written at the user's click");
        Approvals::answer(id, answer);
    } catch (const Failure& failure) {
        if (onNotice)
            onNotice(describe(failure));
        return;
    }
    if (onAnswered)
        onAnswered(*request, answer);
    forget(id);
}

void ApprovalStore::answeredElsewhere(const QString& id)
{
    if (!Lists::find(pending(), &Approvals::Request::id, id))
        return;
    // The agent doesn't end the hook by itself, and takes nothing more from it. Should the word not reach the hook, it
    // ends as the hold runs out, and the request stays out of sight meanwhile.
    launch(inOrder().run([id] { Approvals::answer(id, Approvals::Answer::ask); }));
    forget(id);
}

// Until the hook has taken the answer and removed its file.
void ApprovalStore::forget(const QString& id)
{
    m_answered.insert(id);
    modify(m_pending,
           [&](auto& requests) { requests.removeIf([&](const auto& request) { return request.id == id; }); });
    m_notifications.withdraw(identifier(id));
}

Task<std::optional<Approvals::Request>> ApprovalStore::whole(QString id) const
{
    const auto shown = Lists::find(pending(), &Approvals::Request::id, id);
    if (!shown || !shown->cut)
        co_return shown;
    co_return co_await background([request = *shown] { return Approvals::whole(request); });
}

bool ApprovalStore::answerFromNotification(const QString& id, Approvals::Answer given)
{
    if (given == Approvals::Answer::allow && m_unsaid.contains(id))
        return false;
    answer(id, given);
    return true;
}

QString ApprovalStore::ask(const Approvals::Request& request)
{
    static const QHash<QString, QString> phrases{
        {"Bash", "Run a command"},       {"Monitor", "Run a command"},
        {"Edit", "Change a file"},       {"MultiEdit", "Change a file"},
        {"Write", "Change a file"},      {"NotebookEdit", "Change a file"},
        {"apply_patch", "Change files"}, {"write_stdin", "Type into a command"},
        {"Read", "Read a file"},         {"WebFetch", "Open a web page"},
        {"WebSearch", "Search the web"},
    };
    // The tool's name comes from the agent, and may hide what it is. Of a server's tool, both go by the names the
    // agent gave them, so that two whose names differ only in where "__" falls read apart.
    const QString server = "mcp__";
    if (request.tool.startsWith(server)) {
        const QString name = request.tool.sliced(server.size());
        const qsizetype apart = name.indexOf("__");
        const QString phrase = apart < 0 ? name : name.sliced(apart + 2) + " from " + name.first(apart);
        return Marks::marked("Use " + phrase, asOneLine).text;
    }
    return phrases.value(request.tool, Marks::marked("Use " + request.tool, asOneLine).text);
}

QString ApprovalStore::asker(const Approvals::Request& request)
{
    const QString agent = CodingAgent::titleOf(request.agent);
    return request.cwd ? agent + " · " + Paths::lastComponent(*request.cwd) : agent;
}

Task<> ApprovalStore::refresh()
{
    if (!enabled())
        co_return;
    bool renew = false;
    // Also when the clock was set back since, which would otherwise hold the heartbeat off until it caught up.
    const QDateTime now = m_clock();
    if (const double since = m_lastListen ? Dates::secondsBetween(*m_lastListen, now) : -1;
        since < 0 || since > heartbeatSeconds) {
        renew = true;
        m_lastListen = now;
    }
    if (renew)
        co_await m_scope(inOrder().run([] { Approvals::listen(); }));
    const auto requests =
        co_await m_scope(background([known = m_read] { return Approvals::pending(Approvals::pendingURL(), known); }));
    take(requests);
}

void ApprovalStore::take(const QList<Approvals::Request>& requests)
{
    m_read = requests;
    const QStringList ids = Lists::mapped(requests, &Approvals::Request::id);
    const QSet<QString> current(ids.begin(), ids.end());
    m_answered &= current;
    m_pending = Lists::filtered(requests, [this](const auto& request) { return !m_answered.contains(request.id); });

    for (const QString& gone :
         Lists::filtered(m_notified.keys(), [&](const QString& id) { return !current.contains(id); })) {
        m_notifications.withdraw(identifier(gone));
        m_notified.remove(gone);
    }
    m_unsaid &= current;
    // A few at a time, oldest first: another comes in as one of them goes.
    const QList<Approvals::Request> waiting = pending();
    qsizetype announced =
        std::ranges::count_if(waiting, [this](const auto& request) { return m_notified.contains(request.id); });
    qsizetype unannounced = 0;
    for (const auto& request : waiting) {
        if (m_notified.contains(request.id) || announced++ < fewAtOnce)
            notify(request);
        else
            ++unannounced;
    }
    announceWaiting(unannounced);
}

// One notification tells of the rest, with a sound only as it appears.
void ApprovalStore::announceWaiting(qsizetype count)
{
    if (count == m_waitingAnnounced)
        return;
    const bool appears = m_waitingAnnounced == 0;
    m_waitingAnnounced = count;
    if (count == 0) {
        m_notifications.withdraw(moreWaiting);
        return;
    }
    m_notifications.post({
        .identifier = moreWaiting,
        .title = QString::number(count) + (count == 1 ? " more request waits" : " more requests wait"),
        .body = "Answer them in Lumvane.",
        .sound = appears,
    });
}

void ApprovalStore::notify(const Approvals::Request& request)
{
    const Body body = allowedHead(request);
    Marks::Tally marks = body.marks;
    marks += Marks::tally(request.tool, asOneLine);
    marks += Marks::tally(asker(request), asOneLine);
    // What its marks are is said first, where no cut reaches.
    const QString told = Marks::told(marks);
    const Told title = inNotification(ask(request));
    const Told subtitle = inNotification(Marks::marked(asker(request), asOneLine).text);
    Notification notification{
        .identifier = identifier(request.id),
        .title = title.text,
        .subtitle = subtitle.text,
        .body = told.isEmpty() ? body.text : told + u'\n' + body.text,
        .userInfo = {{"approval", request.id}, {"claudeSession", request.session}},
        .sound = true,
    };
    const auto shown = [](const Notification& each) { return std::tie(each.title, each.subtitle, each.body); };
    const auto posted = m_notified.constFind(request.id);
    if (posted != m_notified.cend() && shown(*posted) == shown(notification))
        return;
    // What a notification can't say all of is allowed only where it can be read whole. The desktop draws and wraps
    // its body, with no sign of where a line wraps: a request of several lines is allowed where each is told apart.
    // Nor does a notification stand still: one whose request changed since it was shown allows only on its card.
    // Which tool and which project are read there too, and the desktop is handed only the head of a long name.
    const bool changed = posted != m_notified.cend();
    const auto whole = [](const QString& text) {
        return Strings::truncated(text, Notification::longestTitle).size() == text.size();
    };
    // Nor one with a tab or a run of blanks, whose width a mark stands for, or whose words may change places.
    if (!body.whole || !body.oneLine || marks.blanks > 0 || body.reorders || title.reorders || subtitle.reorders
        || changed || !whole(notification.title) || !whole(notification.subtitle))
        m_unsaid.insert(request.id);
    notification.sound = !changed;
    notification.actions = {{"deny", "Deny"}};
    if (!m_unsaid.contains(request.id))
        notification.actions.prepend({"allow", "Allow"});
    m_notified.insert(request.id, notification);
    m_notifications.post(notification);
}

} // namespace lumvane
