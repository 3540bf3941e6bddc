#include "ui/relays/RelayMessage.h"

#include "app/LocalSessionStore.h"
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
            .fontSize(11)
            .visibleWhen(untouched),
    }
        .spacing(6)
        .rigid()
        .visibleWhen([&local, id = message.id] { return local.waiting().contains(id); });
}

} // namespace

RelayMessage::RelayMessage(LocalSessionStore& local, const Messages::Message& message, bool mine,
                           const Value<QString>& sender)
{
    using Found = RelayPictures::Found;
    const Live<QList<Found>> pictures;
    const auto picture = [](Live<Found> found) -> Child { return make<RelayPicture>(found); };
    Column{
        Row{make<Text>(sender, TextStyle::label).color(Theme::ink).lines(1),
            make<Text>(Format::time(message.at), TextStyle::caption).rigid(), waitingState(local, message)}
            .spacing(6),
        make<Text>(message.body)
            .fontSize(12)
            .selectable()
            .padding(10, 7)
            .fillWidth()
            .card(mine ? Theme::raised : Theme::well, Theme::clear),
        make<KeyedList<Found>>(
            pictures, [](const Found& found) { return found.path; }, picture)
            .spacing(4),
        make<Text>(message.via ? "Relayed by " + Names::shown(*message.via) : QString(), TextStyle::caption),
    }
        .spacing(4)
        .attachTo(this);

    // The files are looked for each time the store has news, so one saved just after the message, or saved over
    // since, shows as it is now. A file found as the look before found it isn't read again; each picture is decoded
    // only while it is near sight. A look stops the one that it replaces, as the message's going stops it.
    const auto look = [this, &local, message, pictures] {
        const std::optional<ClaudeSession> session = local.session(message.from);
        m_finding.restart();
        m_finding.run(RelayPictures::find(message, session ? session->cwd : std::nullopt, *pictures),
                      [pictures](const QList<Found>& now) { pictures.set(now); });
    };
    onChange(
        this, [&local] { return std::tuple(local.messages(), local.waiting(), local.waking(), local.sessions()); },
        [look](const auto&) { look(); });
    look();
}

} // namespace lumvane
