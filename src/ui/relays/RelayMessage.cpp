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
    using File = RelayPicture::File;
    const Live<QList<File>> pictures;
    const auto picture = [](Live<File> file) -> Child { return make<RelayPicture>(file); };
    Column{
        Row{make<Text>(sender, TextStyle::label).color(Theme::ink).lines(1),
            make<Text>(Format::time(message.at), TextStyle::caption).rigid(), waitingState(local, message)}
            .spacing(Space::parts),
        make<Text>(message.body, TextStyle::compact)
            .selectable()
            .padding(Space::rows, Space::barInset)
            .fillWidth()
            .card(mine ? Theme::raised : Theme::well, Theme::clear),
        make<KeyedList<File>>(pictures, &File::path, picture).spacing(Space::beside),
        make<Text>(message.via ? "Relayed by " + Names::shown(*message.via) : QString(), TextStyle::caption),
    }
        .spacing(Space::beside)
        .attachTo(this);

    // The files are looked for each time the store has news, so one saved just after the message, or saved over
    // since, shows as it is now. Only a look that finds them otherwise than the one before reads them, and then only
    // those that changed; it stops the reading that it replaces, as the message's going stops it.
    const auto found = std::make_shared<std::optional<QList<RelayPictures::Found>>>();
    const auto look = [this, &local, message, pictures, found] {
        const std::optional<ClaudeSession> session = local.session(message.from);
        m_finding.restart();
        m_finding.run(RelayPictures::find(message, session ? session->cwd : std::nullopt),
                      [this, pictures, found](const QList<RelayPictures::Found>& now) {
                          if (std::exchange(*found, now) == now)
                              return;
                          m_scope.restart();
                          m_scope.run(RelayPictures::load(now, *pictures, RelayPicture::frame, m_scope.token()),
                                      [pictures](QList<File> files) { pictures.set(std::move(files)); });
                      });
    };
    onChange(
        this, [&local] { return std::tuple(local.messages(), local.waiting(), local.waking(), local.sessions()); },
        [look](const auto&) { look(); });
    look();
}

} // namespace lumvane
