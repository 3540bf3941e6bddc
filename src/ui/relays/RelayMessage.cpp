#include "ui/relays/RelayMessage.h"

#include "app/sessions/LocalSessionStore.h"
#include "base/Format.h"
#include "base/Names.h"
#include "base/Watch.h"
#include "ui/kit/Kit.h"
#include "ui/relays/RelayPicture.h"

namespace lumvane {
namespace {

Child waitingState(LocalSessionStore& local, const Messages::Message& message)
{
    const auto untouched = [&local, to = message.to] { return !local.waking().contains(to); };
    return Row{
        make<Text>([=] { return untouched() ? "Waiting" : "Being answered"; }, TextStyle::label).color(Theme::gold),
        make<Button>("Unsend", [&local, message] { launch(local.unsend(message)); })
            .link()
            .fontSize(TextStyle::fine.size)
            .visibleWhen(untouched),
    }
        .spacing(Space::parts)
        .rigid()
        .visibleWhen([&local, id = message.id] { return local.waiting().contains(id); });
}

} // namespace

RelayMessage::RelayMessage(LocalSessionStore& local, const Messages::Message& message, bool mine,
                           const Value<QString>& sender)
{
    using Found = RelayPicture::Found;
    const Live<QList<Found>> pictures;
    const auto picture = [](Live<Found> found) -> Child { return make<RelayPicture>(found); };
    Column{
        Row{make<Text>(sender, TextStyle::label).color(Theme::ink).lines(1),
            make<Text>(Format::time(message.at), TextStyle::caption).rigid(), waitingState(local, message)}
            .spacing(Space::parts),
        make<Text>(message.body, TextStyle::compact)
            .selectable()
            .padding(Space::rows, Space::barInset)
            .fillWidth()
            .card(mine ? Theme::raised : Theme::well, Theme::clear),
        make<KeyedList<Found>>(
            pictures, [](const Found& found) { return found.path; }, picture)
            .spacing(Space::beside),
        make<Text>(message.via ? "Relayed by " + Names::shown(*message.via) : QString(), TextStyle::caption),
    }
        .spacing(Space::beside)
        .attachTo(this);

    // The files are looked for each time the store has news, so one saved just after the message, or saved over
    // since, shows as it is now. Each picture is read as it comes near sight, and read again only when a look finds it
    // otherwise than the one before.
    const auto look = [this, &local, message, pictures] {
        const std::optional<ClaudeSession> session = local.session(message.from);
        m_finding.restart();
        m_finding.run(RelayPictures::find(message, session ? session->cwd : std::nullopt),
                      [pictures](const QList<Found>& now) {
                          if (*pictures != now)
                              pictures.set(now);
                      });
    };
    onChange(
        this, [&local] { return std::tuple(local.messages(), local.waiting(), local.waking(), local.sessions()); },
        [look](const auto&) { look(); });
    look();
}

} // namespace lumvane
