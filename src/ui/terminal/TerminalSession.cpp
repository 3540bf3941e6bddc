#include "ui/terminal/TerminalSession.h"

#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/link/RuntimeError.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane {
namespace {

constexpr int historyLines = 2000;
// Attaching resizes the terminal, so it waits until the page has its layout and the user has stopped stepping.
constexpr auto settlingTime = 150ms;
constexpr auto retryTime = 2s;

QByteArray asOutput(const QString& text)
{
    return Strings::withoutControls(text).toUtf8().replace('\n', "\r\n");
}

} // namespace

TerminalSession::TerminalSession(RuntimeStore& runtime, TerminalView& view)
    : m_runtime(runtime)
    , m_view(view)
{
    view.onInput = [this](std::string_view bytes) {
        if (m_stream)
            m_stream->write(QByteArrayView(bytes));
    };
    view.onGridChange = [this] { gridChanged(); };

    m_nextTry.setSingleShot(true);
    m_nextTry.callOnTimeout([this] { attachIfNeeded(); });
    onChange(
        &m_nextTry, [&runtime] { return runtime.phase() == RuntimeStore::Phase::ready; },
        [this](bool ready) {
            if (ready)
                attachIfNeeded();
        });
}

TerminalSession::~TerminalSession()
{
    detach();
    m_view.onInput = [](std::string_view) { };
    m_view.onGridChange = [] { };
}

void TerminalSession::show(const QString& address, bool live)
{
    if (address == m_address && live == m_live)
        return;
    detach();
    m_address = address;
    m_live = live;
    m_failure.clear();
    // Nothing of what was shown before stays, also when the same terminal has just ended.
    m_view.reset();
    m_view.setEnded(!live);
    m_nextTry.start(settlingTime);
}

void TerminalSession::detach()
{
    m_scope.restart();
    if (const auto stream = std::exchange(m_stream, nullptr))
        stream->close();
    m_state = State::pending;
}

void TerminalSession::attachIfNeeded()
{
    if (m_state != State::pending || m_address.isEmpty())
        return;
    if (!m_live)
        return showEnded();
    m_state = State::attaching;
    m_scope.launch(attach(m_scope.token()), [this](const QString& message) { failed(message); });
}

// The stream is not awaited through the scope, which would drop a late one without closing it.
Task<> TerminalSession::attach(CancelToken token)
{
    const QSize grid = m_view.grid();
    const auto onData = [this](const QByteArray& bytes) { m_view.feed(bytes); };
    const auto onClose = [this](const std::optional<QJsonObject>& details) {
        const auto reason =
            details ? Json::tryDecode<Word<RuntimeError::Kind>>(details->value("reason")) : std::nullopt;
        closed(reason == RuntimeError::Kind::finished);
    };
    try {
        const auto stream =
            co_await m_runtime.attach(m_address, grid.width(), grid.height(), historyLines, false, onData, onClose);
        if (!token.cancelled() && grid == m_view.grid())
            co_return attached(stream);
        stream->close();
        token.throwIfCancelled();
        // The replay that follows was made for another size.
        m_state = State::pending;
        m_nextTry.start(0);
    } catch (const RuntimeError& error) {
        token.throwIfCancelled();
        if (error.kind == RuntimeError::Kind::finished)
            co_return showEnded();
        if (error.kind == RuntimeError::Kind::unreachable)
            m_nextTry.start(retryTime);
        throw;
    }
}

void TerminalSession::attached(std::shared_ptr<TerminalStream> stream)
{
    m_stream = std::move(stream);
    m_state = State::attached;
    m_view.setEnded(false);
    m_failure.clear();
    m_view.reset();
    // A runtime need not take the attach request's size as the terminal's own: the stream says it too.
    m_stream->resize(m_view.grid().width(), m_view.grid().height());
    m_stream->focus(true);
}

void TerminalSession::failed(const QString& message)
{
    m_state = State::pending;
    if (std::exchange(m_failure, message) != message)
        m_view.feed(asOutput('\n' + message + '\n'));
}

void TerminalSession::closed(bool finished)
{
    m_stream.reset();
    m_state = State::pending;
    // Nothing tells when the way to another machine is open again.
    if (!finished && m_runtime.terminal(m_address).value_or(RuntimeTerminal()).machine())
        m_nextTry.start(retryTime);
}

void TerminalSession::showEnded()
{
    m_state = State::ended;
    m_view.setEnded(true);
    // The history is drawn once, in place of whatever the pane showed: the terminal may have ended while the link was
    // away, with its last screen still there. A terminal whose history can't be read stays blank.
    m_scope.run(
        m_runtime.read(m_address, historyLines),
        [this](const QString& history) {
            m_view.reset();
            m_view.feed(asOutput(history));
        },
        [this](const QString&) { m_view.reset(); });
}

void TerminalSession::gridChanged()
{
    if (m_stream)
        m_stream->resize(m_view.grid().width(), m_view.grid().height());
    else if (m_state == State::pending)
        m_nextTry.start(0);
}

} // namespace lumvane
