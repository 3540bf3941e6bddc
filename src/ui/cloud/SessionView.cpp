/*
 * Builds the page of one cloud session around a store that the page owns. The session's detail is
 * empty until the store has it, so the header buttons and the overview are wrapped in IfPresent
 * and built from a detail that exists; a spinner stands in until there is a detail or an error.
 * The transcript below them comes from the store's events. Presses go back to the same store as a
 * cancel, a retry or an answer, and the page shows their effect by reading the store again.
 */
#include "ui/cloud/SessionView.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "base/Format.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Runtimes.h"
#include "ui/cloud/CloudText.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using cloud::SessionDetail;
using Event = CloudSessionStore::Event;
using ToolCall = SessionDetail::ToolCall;

constexpr int widest = 900;
constexpr int gap = 12;
constexpr TextStyle kindStyle{10, Theme::muted, QFont::DemiBold};

QString subtitle(const std::optional<SessionDetail>& detail)
{
    // Without a detail the subtitle is empty, while the title falls back to a plain word.
    if (!detail)
        return {};
    return CloudText::subtitle(
        {detail->statusLabel(), cloud::Runtimes::label(detail->runtime), Names::shown(detail->machine.name),
         detail->branch ? std::optional(Names::shown(*detail->branch)) : std::nullopt, detail->usage()});
}

// Absent and empty text are treated alike: both become an empty string, which hides the caption
// along with the text. Callers can therefore pass an optional field as it is, without checking it
// first.
Child block(const QString& title, const Value<std::optional<QString>>& given, Color color = Theme::ink)
{
    const auto text = [given] { return given().value_or(QString()); };
    return Column{make<SectionLabel>(title), make<Text>(text).color(color).selectable()}
        .spacing(Space::beside)
        .visibleWhen([text] { return !text().isEmpty(); });
}

// A caption over a list, while that has rows.
template <class T, class Key>
Child section(const QString& title, const Value<QList<T>>& items, Key key, typename KeyedList<T>::Build build)
{
    // The condition is on the column, so an empty list takes its caption away too. The key is what
    // identifies a row when the list changes, so it should stay the same for the same item.
    return Column{make<SectionLabel>(title), make<KeyedList<T>>(items, key, build).spacing(gap).lazy()}
        .spacing(gap)
        .visibleWhen([items] { return !items().isEmpty(); });
}

Child eventRow(Live<Event> event)
{
    // The role and the tool, if there is one, share the small first line. An event without text
    // still gets its row, with an empty second line.
    return Column{
        make<Text>([=] { return CloudText::detail({event->role.text(), event->tool}); }, kindStyle).color([=] {
            return event->role == cloud::TranscriptPage::Role::assistant ? Theme::coral : Theme::muted;
        }),
        make<Text>([=] { return event->text.value_or(QString()); }, TextStyle::code).selectable(),
    }
        .spacing(Space::stacked);
}

} // namespace

SessionView::SessionView(const CloudNeeds& needs, const Uuid& id)
    : m_store(needs, id)
{
    const auto detail = [this] { return m_store.detail(); };
    title([=] { return detail() ? Names::shown(detail()->title()) : "Session"; }, [=] { return subtitle(detail()); });
    actions({make<IfPresent<SessionDetail>>(detail,
                                            [this, needs](Live<SessionDetail> now) { return buttons(needs, now); })});
    // The spinner checks the error as well as the detail, because a first load that fails leaves
    // no detail and would otherwise keep it turning under the error line.
    body(make<ScrollArea>(Column{
        Column{
            make<ErrorLine>([this] { return m_store.error(); }),
            make<IfPresent<SessionDetail>>(detail, [this](Live<SessionDetail> now) { return overview(now); }),
            make<Spinner>().visibleWhen([=, this] { return !detail() && !m_store.error(); }),
            section<Event>(
                "Transcript", [this] { return m_store.events(); }, &Event::id, eventRow),
        }
            .spacing(gap)
            .padding(Space::cards)
            .fillWidth()
            .maxWidth(widest),
    }));
}

// An active session shows Back and Cancel session. One that has ended shows Back and Run again,
// and also Continue it if canFix is true; an unset canFix counts as false.
Child SessionView::buttons(const CloudNeeds& needs, const Live<SessionDetail>& detail)
{
    // Shared by both buttons that start a session, so that neither can be pressed again while a
    // retry is under way.
    const auto idle = [this] { return !m_store.retrying(); };
    return Row{
        make<HeaderButton>("Back", HeaderIcon::back,
                           [=] { needs.navigation.setSelection(Selection::computer(detail->machine.id)); }),
        make<HeaderButton>("Cancel session", HeaderIcon::stop, [this] { m_store.cancel(); })
            .titled()
            .visibleWhen(detail.of(&SessionDetail::active)),
        make<HeaderButton>("Continue it", HeaderIcon::play, [this] { m_store.retry("fix"); })
            .titled()
            .help("Start a session that continues on this one's branch")
            .enabledWhen(idle)
            .visibleWhen([=] { return !detail->active() && detail->canFix == true; }),
        make<HeaderButton>("Run again", HeaderIcon::again, [this] { m_store.retry("redo"); })
            .titled()
            .help("Start over from the same task")
            .enabledWhen(idle)
            .visibleWhen([=] { return !detail->active(); }),
    }
        .spacing(Space::stacked);
}

Child SessionView::overview(const Live<SessionDetail>& detail)
{
    using Note = SessionDetail::ProgressLine;
    // Calls count as waiting only while the session is active. One that ended with two calls still
    // listed yields an empty list, and the section with its Allow and Deny buttons goes away.
    const auto waiting = [=] { return detail->active() && detail->toolCalls ? *detail->toolCalls : QList<ToolCall>(); };
    const auto progress = [=, this] {
        // Progress notes stand in for the transcript until it has something: five notes and no
        // events show five notes, and the first event hides them all.
        return detail->progress && m_store.events().isEmpty() ? *detail->progress : QList<Note>();
    };
    const auto noteRow = [](Live<Note> note) -> Child { return make<Text>(note.of(&Note::text), TextStyle::code); };
    return Column{
        section<ToolCall>("Waiting for you", waiting, &ToolCall::id,
                          [this](Live<ToolCall> call) { return toolCall(call); }),
        block("Asked for", detail.of(&SessionDetail::note)),
        block("Summary", detail.of(&SessionDetail::summary)),
        block("Error", detail.of(&SessionDetail::error), Theme::coral),
        section<Note>("Progress", progress, &Note::text, noteRow),
    }
        .spacing(gap);
}

// The card keeps no state of its own. Both buttons send the call's id to the store, and the card
// goes when the call leaves the detail's list or the session is no longer active.
Child SessionView::toolCall(const Live<ToolCall>& call)
{
    const auto detail = [=] { return call->detail.value_or(QString()); };
    return Column{
        make<Text>(call.of(&ToolCall::kindLabel), kindStyle),
        make<Text>(call.of(&ToolCall::title)).semibold(),
        make<Text>(detail, TextStyle::code).lines(8).selectable(),
        Row{
            make<Button>("Allow", [=, this] { m_store.answer(call->id, true); }).primary(),
            make<Button>("Deny", [=, this] { m_store.answer(call->id, false); }),
            make<Text>([=] { return "No answer by " + Format::time(call->expiresAt) + " denies it."; },
                       TextStyle::caption),
        },
    }
        .spacing(Space::parts)
        .padding(Space::rows)
        .fillWidth()
        .border(Theme::gold, 2);
}

} // namespace lumvane
