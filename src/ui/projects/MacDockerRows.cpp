/*
 * Builds the rows that show how much space Docker takes and let the user remove stopped
 * containers, unused images, build cache and unused volumes. A Leftovers value describes one kind
 * of item by pointers and functions, and LeftoverRows turns it into a title, a list with ticks and
 * a confirmed removal. Data comes from the live disk: a change there refills m_items, from which
 * title, pick and question are computed. Removals go the other way, through closures to the store,
 * which must outlive the view because they hold it by reference.
 */
#include "ui/projects/MacDockerRows.h"

#include "app/projects/ProjectCleanupStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Unfolding.h"
#include "ui/projects/CleanupParts.h"
#include "ui/projects/ProjectText.h"
#include "ui/projects/Ticks.h"

namespace lumvane {
namespace {

using Container = DockerDisk::Container;
using Image = DockerDisk::Image;
using Volume = DockerDisk::Volume;
using Format::plural;
using ProjectText::joined;

// A question, and the cleanup that answers it: both are made at once, of the same items.
struct Question {
    QString title;
    QString message;
    QString verb;
    // Starts the removal when called. LeftoverRows::ask() makes a new Question for each text that
    // it reads, so making one must have no effect of its own.
    std::function<Task<>()> cleanup;
};

// One kind of leftover.
template <class T>
struct Leftovers {
    // A member function rather than a list, so that LeftoverRows can ask again when the disk
    // changes.
    QList<T> (DockerDisk::*all)() const;
    // Tells items apart in the ticks and rows across rescans, so it must be unique within the list
    // and stay the same for an item.
    QString T::* key;
    qint64 T::* bytes;
    QString noun;
    QString none;
    QString explanation;
    // False for volumes, whose loss is final, so that nothing is picked there until the user ticks
    // it.
    bool preticked;
    // Whether an open list closes once it has nothing left in it.
    bool closesWhenEmpty;
    // std::function also takes a pointer to a data member, so &Container::name can stand here as
    // well as a lambda.
    std::function<QString(const T&)> name;
    std::function<QString(const T&)> detail;
    std::function<Question(const QList<T>& picked)> question;
    // A further choice below the list, and the bytes that it adds.
    std::function<Child(const Value<QList<T>>& picked)> option = [](const auto&) { return nullptr; };
    // Goes with `option`: if a kind sets only that one, the total on its remove button leaves out
    // what the option adds.
    std::function<qint64(const QList<T>& picked)> optionBytes = [](const auto&) { return 0; };
};

// Their total, and a list to review from which to remove them.
template <class T>
class LeftoverRows : public View {
public:
    LeftoverRows(const ProjectCleanupStore& store, const Live<DockerDisk>& disk, Leftovers<T> kind)
        : m_store(store)
        , m_kind(std::move(kind))
        , m_ticks(m_kind.key)
    {
        // Runs again when the disk changes, so m_items is derived and nothing else may write to
        // it.
        watch(this, [=, this] { m_items.set(Lists::largestFirst(std::invoke(m_kind.all, *disk), m_kind.bytes)); });
        const auto any = [this] { return !m_items->isEmpty(); };
        const auto title = [=, this] {
            return any()
                ? joined({plural(m_items->size(), m_kind.noun), ProjectText::size(Lists::sum(*m_items, m_kind.bytes))})
                : m_kind.none;
        };
        // Ticks the whole list only while nothing is ticked, so that a pick made earlier stays. A
        // finished cleanup empties the ticks, after which this fills them again.
        const auto pretick = [this] {
            if (m_kind.preticked && m_ticks.isEmpty())
                m_ticks.set(*m_items);
        };
        // A local handle whose copies share one state: it lives on in the functions below after
        // the constructor has returned.
        const Live<bool> open;
        Column{
            make<BandRow>(title, m_kind.explanation, CleanupParts::reviewButton(open, pretick).visibleWhen(any)),
            make<Unfolding>([=, this] { return *open && (any() || !m_kind.closesWhenEmpty); },
                            [this] { return list(); }),
        }
            .spacing(0)
            .attachTo(this);
    }

private:
    // Ticks may outlast their items, so they are matched with the present list: with a, b and c
    // ticked and b gone after a rescan, this gives a and c.
    QList<T> picked() const { return m_ticks.among(*m_items); }

    Child list()
    {
        const auto row = [this](Live<T> item) -> Child {
            const auto name = [=, this] { return Names::shown(m_kind.name(*item)); };
            return CleanupParts::checkRow(m_ticks.box(item, name), name, item.of(m_kind.detail),
                                          [=, this] { return ProjectText::size((*item).*m_kind.bytes); });
        };
        // Two containers of 10 MB and 5 MB that alone use 300 MB of images count as 2 items and
        // 315 MB while the images are to go too, and as 15 MB otherwise.
        const auto label = [this] {
            const QList<T> all = picked();
            return joined({"Remove " + QString::number(all.size()),
                           ProjectText::size(Lists::sum(all, m_kind.bytes) + m_kind.optionBytes(all))});
        };
        // The option gets the pick as a function, not as a list, so that its text follows later
        // ticks. For kinds without an option the row holds a null child.
        return Column{
            make<KeyedList<T>>(m_items, m_kind.key, row),
            Row{m_kind.option([this] { return picked(); })}.padding(Space::beside, Space::parts, 0, 0),
            Row{
                CleanupParts::workLine(m_store),
                Spacer{},
                make<Button>(label, [this] { ask(); }).danger().enabledWhen([this] {
                    // Waiting for the store to be idle keeps a second removal from starting during
                    // the first.
                    return !picked().isEmpty() && !m_store.busy();
                }),
            }
                .fillWidth()
                .padding(0, Space::items),
        }
            .spacing(0);
    }

    // The question follows the pick as rescans find it, so that it never removes what has gone meanwhile.
    void ask()
    {
        const auto question = [this] { return m_kind.question(picked()); };
        // Texts and cleanup each ask for the question anew. If three items are ticked and one
        // vanishes while the dialog is open, the title counts two and the cleanup gets the same
        // two. The last function tells when none are left to ask about.
        confirm(
            this, [=] { return question().title; }, [=] { return question().message; }, [=] { return question().verb; },
            [=, this] { m_scope.run(question().cleanup(), [this] { m_ticks.set({}); }); }, Danger::destructive,
            [this] { return picked().isEmpty(); });
    }

    // Const, since the view itself only reads the store's progress; the changes go through the
    // closures in m_kind.
    const ProjectCleanupStore& m_store;
    // Must stay declared before m_ticks, which is initialised from its key; members are
    // initialised in the order of declaration.
    const Leftovers<T> m_kind;
    const Ticks<T> m_ticks;
    const Live<QList<T>> m_items;
    // Declared last and so destroyed first, before m_ticks, which the step after a cleanup writes
    // to.
    TaskScope m_scope;
};

Leftovers<Container> stoppedContainers(ProjectCleanupStore& store, const Live<DockerDisk>& disk)
{
    // Shared by the copies in the lambdas below, so that the check box, the question and the total
    // on the button agree.
    const Live<bool> alsoImages(true);
    // Empty while the box is unticked, which takes the images out of both the total and the
    // question's wording.
    const auto images = [=](const QList<Container>& picked) {
        return *alsoImages ? disk->imagesOnlyUsed(picked) : QList<Image>();
    };
    const auto question = [=, &store](const QList<Container>& picked) {
        const bool withImages = !images(picked).isEmpty();
        // The closure holds its own copy of the pick and the box's state as they were when this
        // question was made.
        return Question{"Remove " + plural(picked.size(), "stopped container") + u'?',
                        "Their volumes stay, so no data is lost. Starting the project again makes new containers"
                            + QString(withImages ? " and downloads the images again." : "."),
                        "Remove", [=, &store, also = *alsoImages] { return store.removeStopped(picked, also); }};
    };
    const auto option = [=](const Value<QList<Container>>& picked) -> Child {
        const auto title = [=] {
            // Asks the disk directly and not through `images`, so that the box still tells what
            // ticking it would add while it is off.
            const QList<Image> freed = disk->imagesOnlyUsed(picked());
            return freed.isEmpty() ? "Also remove the images only they use"
                                   : "Also remove the " + plural(freed.size(), "image") + " only they use · "
                    + ProjectText::size(Lists::sum(freed, &Image::uniqueBytes));
        };
        return make<CheckBox>(title, alsoImages);
    };
    const auto detail = [](const Container& each) {
        // Names that others chose, by which the user removes.
        return joined({each.project() ? "From " + Names::shown(*each.project()) : QString(), each.status,
                       Names::shown(each.image)});
    };
    return {
        .all = &DockerDisk::stoppedContainers,
        .key = &Container::id,
        .bytes = &Container::bytes,
        .noun = "stopped container",
        .none = "No stopped containers",
        .explanation =
            "Removing them keeps their volumes, so databases and other data stay. The images they hold become unused.",
        .preticked = true,
        .closesWhenEmpty = true,
        .name = &Container::name,
        .detail = detail,
        .question = question,
        .option = option,
        .optionBytes = [=](const QList<Container>& picked) { return Lists::sum(images(picked), &Image::uniqueBytes); },
    };
}

Leftovers<Image> unusedImages(ProjectCleanupStore& store)
{
    const auto question = [&store](const QList<Image>& picked) {
        return Question{"Remove " + plural(picked.size(), "image") + u'?',
                        "Docker downloads them again when a container needs one.", "Remove",
                        [=, &store] { return store.removeImages(picked); }};
    };
    // Leaves out `option` and `optionBytes`, so their defaults apply: no further choice and no
    // added bytes.
    return {
        .all = &DockerDisk::unusedImages,
        .key = &Image::id,
        .bytes = &Image::uniqueBytes,
        .noun = "unused image",
        .none = "Every image is in use",
        .explanation = "No container uses them. Docker downloads an image again when something needs it.",
        .preticked = true,
        .closesWhenEmpty = false,
        .name = &Image::name,
        .detail = [](const Image& each) { return "Made " + each.created; },
        .question = question,
    };
}

Leftovers<Volume> unusedVolumes(ProjectCleanupStore& store)
{
    const auto question = [&store](const QList<Volume>& picked) {
        return Question{"Delete " + plural(picked.size(), "volume") + " and their data?",
                        "What they hold can't be restored.", "Delete",
                        [=, &store] { return store.removeVolumes(picked); }};
    };
    const auto detail = [](const Volume& each) {
        return each.project() ? "From " + Names::shown(*each.project()) : "Not from a Compose project";
    };
    // A volume's name serves both as its key and as the text of its row.
    return {
        .all = &DockerDisk::unusedVolumes,
        .key = &Volume::name,
        .bytes = &Volume::bytes,
        .noun = "unused volume",
        .none = "Every volume is in use",
        .explanation = "No container uses them. Volumes hold databases and other data, so check before removing.",
        .preticked = false,
        .closesWhenEmpty = false,
        .name = &Volume::name,
        .detail = detail,
        .question = question,
    };
}

QString contents(const DockerDisk& disk)
{
    // Named only when there are some: five containers of which two are stopped read "5 containers
    // (2 stopped)", and with none stopped the brackets go.
    const qsizetype stopped = disk.stoppedContainers().size();
    return joined({
        "Images " + ProjectText::size(disk.imageBytes()),
        plural(disk.containers.size(), "container") + (stopped > 0 ? QString(" (%1 stopped)").arg(stopped) : ""),
        "volumes " + ProjectText::size(Lists::sum(disk.volumes, &Volume::bytes)),
        "build cache " + ProjectText::size(disk.buildCacheBytes()),
    });
}

Child buildCacheRow(QWidget* owner, ProjectCleanupStore& store, const Live<DockerDisk>& disk)
{
    // Just the part that can be cleared, which may be less than the whole build cache that
    // contents() names.
    const auto amount = [=] { return ProjectText::size(disk->reclaimableBuildCache()); };
    // Clears the cache as a whole, so there is no pick to follow: the verb is a finished text with
    // the amount at the time of the click.
    const auto ask = [=, &store] {
        confirm(
            owner, "Clear Docker's build cache?", "Builds take longer the next time.", "Clear " + amount(),
            [&store] { launch(store.clearBuildCache()); }, Danger::none);
    };
    return make<BandRow>([=] { return "Build cache · " + amount() + " can be cleared"; },
                         "Layers kept to make image builds faster. The next build makes them again.",
                         make<Button>("Clear", ask).minWidth(Width::rowButton).enabledWhen([=, &store] {
                             return disk->reclaimableBuildCache() > 0 && !store.busy();
                         }));
}

} // namespace

MacDockerRows::MacDockerRows(ProjectCleanupStore& store, const Live<DockerDisk>& disk)
{
    // Containers come before images because removing them can leave more images unused, which then
    // turn up in the next list.
    Column{
        make<SectionLabel>("All of Docker on this computer").padding(0, Space::block, 0, Space::stacked),
        make<BandRow>([=] { return "Docker keeps " + ProjectText::size(disk->totalBytes()); },
                      [=, &store] { return contents(*disk) + CleanupParts::diskFileEnding(store); }),
        make<LeftoverRows<Container>>(store, disk, stoppedContainers(store, disk)),
        make<LeftoverRows<Image>>(store, disk, unusedImages(store)),
        buildCacheRow(this, store, disk),
        make<LeftoverRows<Volume>>(store, disk, unusedVolumes(store)),
    }
        .spacing(0)
        .attachTo(this);
}

} // namespace lumvane
