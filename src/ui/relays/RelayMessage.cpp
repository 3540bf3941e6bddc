#include "ui/relays/RelayMessage.h"

#include "app/LocalSessionStore.h"
#include "base/Format.h"
#include "base/Names.h"
#include "base/Watch.h"
#include "ui/kit/Kit.h"
#include "ui/relays/RelayPicture.h"

namespace lumvane {
namespace {

void unsend(LocalSessionStore& local, const Messages::Message& message)
{
    try {
        Messages::unsend(message);
    } catch (const Failure&) {
        // Its reader was quicker, which the refresh shows.
    }
    local.refresh();
}

Child waitingState(LocalSessionStore& local, const Messages::Message& message)
{
    const auto untouched = [&local, to = message.to] { return !local.waking().contains(to); };
    return Row{
        make<Text>([=] { return untouched() ? "Waiting" : "Being answered"; }, TextStyle::label).color(Theme::gold),
        make<Button>("Unsend", [&local, message] { unsend(local, message); })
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
    using File = RelayPicture::File;
    const Live<QList<File>> pictures;
    const auto picture = [](Live<File> file) -> Child { return make<RelayPicture>(*file); };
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
        make<KeyedList<File>>(pictures, &File::path, picture).spacing(4),
        make<Text>(message.via ? "Relayed by " + Names::shown(*message.via) : QString(), TextStyle::caption),
    }
        .spacing(4)
        .attachTo(this);

    // Nothing is kept of the files between looks: one saved just after the message, or saved over since, shows as
    // it is now each time the store has news. A look that a newer one replaces, or that outlives the message, stops
    // where it is.
    const auto look = [this, &local, message, pictures] {
        const std::optional<ClaudeSession> session = local.session(message.from);
        m_scope.restart();
        m_scope.run(
            RelayPictures::load(message, session ? session->cwd : std::nullopt, RelayPicture::frame, m_scope.token()),
            [pictures](QList<File> files) { pictures.set(std::move(files)); });
    };
    onChange(
        this, [&local] { return std::tuple(local.messages(), local.waiting(), local.waking(), local.sessions()); },
        [look](const auto&) { look(); });
    look();
}

} // namespace lumvane
