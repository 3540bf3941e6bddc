/*
 * Sorts the scene's people into project rooms and a lounge, and words the labels for rooms and
 * persons. Everything is computed from the arguments, with no state kept between calls.
 */
#include "ui/map/TownPlan.h"

#include "base/Lists.h"
#include "base/Names.h"
#include "ui/art/KinnArt.h"
#include "ui/map/MapPalette.h"

namespace lumvane::TownPlan {

using Person = MapScene::Session;
using State = Person::State;

QList<Count> counts(const QList<Person>& people)
{
    // Two who need the user and one at work give "2 need you" and "1 working"; a state with nobody
    // in it adds no entry. The order matters, because `rooms` takes the first entry as its note.
    const auto in = [&](State state) { return std::ranges::count(people, state, &Person::state); };
    QList<Count> all;
    if (const auto count = in(State::needs))
        all << Count{"alert", QString::number(count) + (count == 1 ? " needs you" : " need you"), MapPalette::needs};
    if (const auto count = in(State::working))
        all << Count{"bolt", QString::number(count) + " working", MapPalette::working};
    if (const auto count = in(State::off))
        all << Count{"zzz", QString::number(count) + " offline", MapPalette::quiet};
    return all;
}

QList<Room> rooms(const MapScene& scene)
{
    // Every project gets an empty list first, so that `contains` below tells whether the scene has
    // the project at all.
    QHash<QString, QList<Person>> atWork;
    for (const MapScene::Project& project : scene.projects)
        atWork[project.id] = {};
    QList<Person> lounging;
    for (const Person& person : scene.sessions) {
        const bool inRoom = person.state != State::idle && person.project && atWork.contains(*person.project);
        if (person.state != State::off)
            (inRoom ? atWork[*person.project] : lounging) << person;
    }

    QList<Room> all;
    for (const MapScene::Project& project : scene.projects) {
        // Taken from the id and not from the position, so a room keeps its accent when other
        // projects come or go.
        const QRgb accent = MapPalette::accents[KinnArt::hash(project.id) % MapPalette::accents.size()];
        if (const QList<Person> people = atWork[project.id]; !people.isEmpty())
            all << Room{project.id, project.title, accent, counts(people).value(0), people};
    }
    if (!lounging.isEmpty()) {
        const Count note{{}, QString::number(lounging.size()) + " idle", MapPalette::quiet};
        all << Room{"lounge", "Lounge", MapPalette::lounge, note, lounging, true};
    }
    return all;
}

QString help(const Person& person)
{
    QStringList parts{Names::shown(person.name), person.word, person.doing.value_or("")};
    // Keeps a missing task from leaving a separator at the end.
    parts.removeAll("");
    return parts.join(" · ");
}

} // namespace lumvane::TownPlan
