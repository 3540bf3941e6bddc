/*
 * Turns Docker's disk report into images, containers, volumes and build cache, and works out what
 * takes space, what is unused and what belongs together. parse() decodes the lists through each
 * item's fromJson(), which relies on bytes(), labels() and count() to read Docker's text. The
 * labels then give an item its project and a container its folder, and stacks() groups by that
 * project. Sums go through add(), which stops at the largest number instead of overflowing.
 */
#include "core/docker/DockerDisk.h"

#include "base/Lists.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "core/docker/DockerFields.h"
#include "core/worktrees/WorktreeInventory.h"

namespace lumvane {
namespace {

constexpr auto supabaseProjectLabel = "com.supabase.cli.project";
constexpr auto none = "<none>";
constexpr qsizetype shortIDLength = 12;
constexpr qint64 mostBytes = std::numeric_limits<qint64>::max();

// The order matters: firstLabel() takes the first key that is present, so Compose's label wins
// over Supabase's.
const QStringList projectLabels{DockerDisk::composeProjectLabel, supabaseProjectLabel};
const QStringList folderLabels{DockerDisk::composeFolderLabel, "com.supabase.cli.workdir"};

std::optional<QString> firstLabel(const DockerDisk::Labels& labels, const QStringList& keys)
{
    const auto key = Lists::first(keys, [&](const QString& each) { return labels.contains(each); });
    return key ? std::optional(labels[*key]) : std::nullopt;
}

QString bareID(QString id)
{
    return id.remove("sha256:");
}

qint64 add(qint64 left, qint64 right)
{
    // Compares before adding, since signed overflow is undefined. Neither side may be negative,
    // which holds for what bytes() gives.
    return left > mostBytes - right ? mostBytes : left + right;
}

template <typename Item>
qint64 sum(const QList<Item>& items, qint64 Item::* size = &Item::bytes)
{
    qint64 total = 0;
    for (const Item& item : items)
        total = add(total, item.*size);
    return total;
}

// Docker's counts are plain decimals; anything else counts as none.
int count(const QString& text)
{
    // toInt() also gives 0 for a decimal that doesn't fit an int.
    static const Regex decimal(R"(\A[+-]?[0-9]+\z)");
    return decimal.match(text).hasMatch() ? text.toInt() : 0;
}

} // namespace

DockerDisk::Image DockerDisk::Image::fromJson(const QJsonValue& value, Json::Style)
{
    const DockerFields fields(value);
    // Also stands in for the unique size when the report has none, so such an image counts whole.
    const QString size = fields.required("Size");
    return {
        .id = fields.required("ID"),
        .repository = fields.required("Repository"),
        .tag = fields.required("Tag"),
        .bytes = DockerDisk::bytes(size),
        .uniqueBytes = DockerDisk::bytes(fields.optional("UniqueSize", size)),
        .containers = count(fields.required("Containers")),
        .created = fields.optional("CreatedSince"),
    };
}

QString DockerDisk::Image::name() const
{
    // An image without a repository goes by the first 12 digits of its id.
    if (repository == none)
        return bareID(id).left(shortIDLength);
    return tag == none ? repository : QString(repository + ':' + tag);
}

bool DockerDisk::Image::matches(const QString& reference) const
{
    // Docker takes a missing tag as "latest", so "redis" matches the image redis:latest but not
    // redis:7.
    if (reference == name() || (tag == "latest" && reference == repository))
        return true;
    // A container may name its image by id, whole or cut short. At least 12 digits are needed, so
    // that a short name such as "cafe" isn't taken for the start of an id.
    const QString digits = bareID(reference);
    return digits.size() >= shortIDLength && bareID(id).startsWith(digits);
}

DockerDisk::Container DockerDisk::Container::fromJson(const QJsonValue& value, Json::Style)
{
    const DockerFields fields(value);
    return {
        .id = fields.required("ID"),
        .name = fields.required("Names"),
        .image = fields.required("Image"),
        .state = Word<ContainerState>(fields.required("State")),
        .status = fields.required("Status"),
        .bytes = DockerDisk::bytes(fields.optional("Size")),
        .labels = DockerDisk::labels(fields.optional("Labels")),
        .networks = fields.optional("Networks").split(u',', Qt::SkipEmptyParts),
    };
}

bool DockerDisk::Container::running() const
{
    return state == ContainerState::running || state == ContainerState::restarting || state == ContainerState::paused;
}

std::optional<QString> DockerDisk::Container::project() const
{
    return firstLabel(labels, projectLabels);
}

std::optional<QString> DockerDisk::Container::folder() const
{
    return firstLabel(labels, folderLabels);
}

DockerDisk::Volume DockerDisk::Volume::fromJson(const QJsonValue& value, Json::Style)
{
    const DockerFields fields(value);
    return {
        .name = fields.required("Name"),
        .bytes = DockerDisk::bytes(fields.optional("Size")),
        .links = count(fields.optional("Links")),
        .labels = DockerDisk::labels(fields.optional("Labels")),
    };
}

std::optional<QString> DockerDisk::Volume::project() const
{
    return firstLabel(labels, projectLabels);
}

DockerDisk::BuildCache DockerDisk::BuildCache::fromJson(const QJsonValue& value, Json::Style)
{
    const DockerFields fields(value);
    return {.bytes = DockerDisk::bytes(fields.optional("Size")), .inUse = fields.optional("InUse") == "true"};
}

int DockerDisk::Stack::running() const
{
    return int(std::ranges::count_if(containers, &Container::running));
}

qint64 DockerDisk::Stack::bytes() const
{
    // Images aren't part of a stack's size; only its containers and volumes are.
    return add(sum(containers), dataBytes());
}

qint64 DockerDisk::Stack::dataBytes() const
{
    return sum(volumes);
}

std::optional<QString> DockerDisk::Stack::folder() const
{
    // Only containers are asked, so a stack of volumes alone has no folder.
    const auto container = Lists::first(containers, &Container::folder);
    return container ? container->folder() : std::nullopt;
}

QStringList DockerDisk::Stack::networks() const
{
    // Docker makes these networks itself and doesn't let them be removed.
    static const QStringList builtIn{"bridge", "host", "none"};
    QStringList names;
    for (const Container& container : containers)
        names += Lists::filtered(container.networks, [](const QString& network) { return !builtIn.contains(network); });
    names.removeDuplicates();
    return Lists::sorted(names, Strings::plainlyBefore);
}

bool DockerDisk::Stack::isSupabase() const
{
    const auto labelled = [](const auto& item) { return item.labels.contains(supabaseProjectLabel); };
    return std::ranges::any_of(containers, labelled) || std::ranges::any_of(volumes, labelled);
}

std::optional<QString> DockerDisk::Stack::stoppedSince() const
{
    if (running() > 0)
        return {};
    // An exited container reads "Exited (0) 3 hours ago", and what follows the first ") " is "3
    // hours ago". A container that was created but never started has no such part, so the search
    // passes over it.
    const auto exited = Lists::first(containers, [](const Container& each) { return each.status.contains(") "); });
    return exited ? std::optional(exited->status.section(") ", 1)) : std::nullopt;
}

DockerDisk DockerDisk::parse(const QString& text)
{
    const DockerFields fields(Json::read<QJsonValue>(text.toUtf8()));
    // A list that is absent from the report counts as empty.
    return {
        .images = fields.optional<QList<Image>>("Images"),
        .containers = fields.optional<QList<Container>>("Containers"),
        .volumes = fields.optional<QList<Volume>>("Volumes"),
        .buildCache = fields.optional<QList<BuildCache>>("BuildCache"),
    };
}

qint64 DockerDisk::bytes(const QString& size)
{
    // The unit ends at the first space, so in "5B (virtual 80MB)" only the 5B counts. Text without
    // a leading number gives 0.
    static const Regex numberAndUnit(R"(\A *([\p{N}.]*)([^ ]*))");
    static const QHash<QString, double> factors{
        {"KB", 1e3}, {"MB", 1e6}, {"GB", 1e9}, {"TB", 1e12}, {"KIB", 1 << 10}, {"MIB", 1 << 20}, {"GIB", 1 << 30},
    };
    // "1.2GB" gives 1.2 times 1e9, or 1200000000. Upper case lets Docker's "kB" find its factor,
    // and a plain "B" isn't in the table, so it counts as 1.
    const auto match = numberAndUnit.match(size);
    const double count = match.captured(1).toDouble() * factors.value(match.captured(2).toUpper(), 1);
    // As a double, the limit rounds up to 2^63. The strict comparison therefore keeps out the
    // first value that a qint64 can't hold, for which the cast would be undefined.
    return count < double(mostBytes) ? qint64(count) : mostBytes;
}

DockerDisk::Labels DockerDisk::labels(const QString& text)
{
    // The key ends at the first "=" after it, so a value may hold more of them.
    static const Regex keyAndValue(R"(\A=*([^=]+)=(.*))", QRegularExpression::DotMatchesEverythingOption);
    Labels labels;
    QString key;
    for (const QString& part : text.split(u',')) {
        const auto match = keyAndValue.match(part);
        // Docker doesn't escape the commas in a folder's name.
        if (folderLabels.contains(key) && (!match.hasMatch() || part.startsWith(u' '))) {
            // With a folder label of "/work/a, b" followed by "x=1", the part " b" has no "=" and
            // is joined back on with its comma. "x=1" matches without a leading space, so it
            // starts a new label.
            labels[key] += u',' + part;
            continue;
        }
        // A label with an empty value is dropped, and clearing the key keeps later parts from
        // being joined to an earlier folder.
        key = match.capturedLength(2) > 0 ? match.captured(1) : QString();
        if (!key.isEmpty())
            labels.insert(key, match.captured(2));
    }
    return labels;
}

qint64 DockerDisk::imageBytes() const
{
    // Unique sizes keep layers that images share from being counted once for each image.
    return sum(images, &Image::uniqueBytes);
}

qint64 DockerDisk::buildCacheBytes() const
{
    return sum(buildCache);
}

qint64 DockerDisk::reclaimableBuildCache() const
{
    return sum(Lists::filtered(buildCache, std::not_fn(&BuildCache::inUse)));
}

qint64 DockerDisk::totalBytes() const
{
    return add(add(imageBytes(), buildCacheBytes()), add(sum(containers), sum(volumes)));
}

QList<DockerDisk::Image> DockerDisk::unusedImages() const
{
    return Lists::filtered(images, [](const Image& image) { return image.containers == 0; });
}

QList<DockerDisk::Volume> DockerDisk::unusedVolumes() const
{
    return Lists::filtered(volumes, [](const Volume& volume) { return volume.links == 0; });
}

QList<DockerDisk::Container> DockerDisk::stoppedContainers() const
{
    return Lists::filtered(containers, std::not_fn(&Container::running));
}

QList<DockerDisk::Image> DockerDisk::imagesOnlyUsed(const QList<Container>& by) const
{
    // A container counts for the first image that it matches: an image with two tags is two entries of one id.
    QList<int> users(images.size());
    for (const Container& container : by) {
        const auto image =
            std::ranges::find_if(images, [&](const Image& each) { return each.matches(container.image); });
        // An image that isn't in the report leaves its container uncounted.
        if (image != images.end())
            ++users[image - images.begin()];
    }
    QList<Image> result;
    for (qsizetype index = 0; index < images.size(); ++index) {
        // Docker's count covers all containers, not just the given ones. With a count of 3 and 2
        // matches here, one other container still needs the image, so it stays out. Images with no
        // match are left out too, even if their count is 0.
        if (users[index] > 0 && users[index] >= images[index].containers)
            result << images[index];
    }
    return result;
}

QList<DockerDisk::Stack> DockerDisk::stacks() const
{
    QMap<QString, Stack> byName;
    const auto stackOf = [&](const auto& item) -> Stack& {
        // Without a project label, an item stands under its own name. A lone container and a lone
        // volume of the same name therefore share a stack.
        const QString name = item.project().value_or(item.name);
        byName[name].name = name;
        return byName[name];
    };
    for (const Container& container : containers)
        stackOf(container).containers.append(container);
    for (const Volume& volume : volumes)
        stackOf(volume).volumes.append(volume);
    return Lists::sorted(byName.values(), [](const Stack& a, const Stack& b) {
        // Equal sizes fall back to the name, so the order doesn't depend on how the report was
        // ordered.
        return a.bytes() != b.bytes() ? a.bytes() > b.bytes() : Strings::plainlyBefore(a.name, b.name);
    });
}

QList<DockerDisk::Stack> DockerDisk::stacks(const QString& project, const QStringList& folders) const
{
    return Lists::filtered(stacks(), [&](const Stack& stack) {
        const auto origin = stack.folder();
        // Only the stack's folder is resolved here, so the given folders must already be in
        // canonical form to match.
        const QString resolved = origin ? WorktreeInventory::canonical(*origin) : QString();
        const auto holds = [&](const QString& folder) {
            // The added slash keeps /src/app from holding /src/app-old.
            return resolved == folder || resolved.startsWith(folder + '/');
        };
        return isNamedAfter(stack.name, project) || (origin && std::ranges::any_of(folders, holds));
    });
}

bool DockerDisk::isNamedAfter(const QString& stack, const QString& project)
{
    const QString name = stack.toLower();
    const QString stem = project.toLower();
    // For the project "App", the stacks "app", "app-dev" and "app_db" match, but "apple" doesn't.
    return name == stem || name.startsWith(stem + '-') || name.startsWith(stem + '_');
}

} // namespace lumvane
