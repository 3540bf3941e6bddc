/*
 * Shows the Docker containers that ContainersStore holds as a scrolling list of cards, under a
 * header with a spinner, a Refresh button, an error line and a note for an empty list. The
 * changing texts and conditions are functions that read the store or the live container, so the
 * view keeps no second copy of that state. Showing the view from the program asks the store to
 * read the containers again.
 */
#include "ui/setup/ContainersView.h"

#include "base/Names.h"

#include "ui/kit/Kit.h"

#include <QShowEvent>

namespace lumvane {
namespace {

Child containerRow(ContainersStore& store, const Live<DockerContainer>& container)
{
    using enum DockerDisk::ContainerState;
    const auto verb = [container]() -> QString { return container->state == running ? "Stop" : "Start"; };
    // Running, created and exited containers get the button. In another state it is hidden, while
    // the row of fixed width around it stays, which keeps the status texts in line from card to
    // card.
    const auto switchable = [container] {
        return container->state == running || container->state == created || container->state == exited;
    };
    const Stack row = Row{
        Column{make<Text>([container] { return Names::shown(container->name); }).lines(1),
               make<Text>(container.of(&DockerContainer::image), TextStyle::caption).lines(1, Qt::ElideMiddle)}
            .spacing(Space::stacked)
            .fillWidth(),
        make<Text>(container.of(&DockerContainer::status), TextStyle::caption).color(Theme::ink).lines(1).priority(),
        Row{make<Button>(verb, [container, &store] { store.refresh(*container); })
                .named([=] { return verb() + u' ' + Names::shown(container->name); })
                .fillWidth()
                .visibleWhen(switchable)}
            .fixedWidth(60),
    };
    return Stack(row).spacing(Space::group).padding(Space::group, Space::items).card(Theme::panel);
}

} // namespace

ContainersView::ContainersView()
{
    const auto containers = [this] { return m_store.containers(); };
    const auto busy = [this] { return m_store.busy(); };
    const auto error = [this] { return m_store.errorMessage(); };
    Column{
        Column{
            Row{make<Text>("Docker containers").semibold().fillWidth(), make<Spinner>().visibleWhen(busy),
                make<Button>("Refresh", [this] { m_store.refresh(); })},
            make<ErrorLine>(error),
            make<Text>("No containers on this computer.").muted().visibleWhen([=] {
                // An empty list means that there are no containers once a read has ended well.
                // During a read, or after an error, the note would be a false claim.
                return containers().isEmpty() && !busy() && !error();
            }),
        }
            .padding(Space::sections, Space::beside),
        // Refresh stays enabled, which keeps the focus where the keys pressed it; the store ignores it while busy.
        make<ScrollArea>(make<KeyedList<DockerContainer>>(containers, &DockerContainer::id,
                                                          std::bind_front(containerRow, std::ref(m_store)))
                             .spacing(Space::parts)
                             .padding(Space::sections, 0, Space::sections, Space::sections))
            .enabledWhen([=] { return !busy(); }),
    }
        .attachTo(this);
}

void ContainersView::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // Those don't start another read.
    if (!event->spontaneous())
        m_store.refresh();
}

} // namespace lumvane
