/*
 * Recognises a copy of Lumvane by its manifest and program, tells what stands in the way of
 * replacing it, and swaps two copies. A swap checks both folders, and the target for foreign
 * files, before it touches anything. It is then a single rename, or a copy followed by that rename
 * when the folders lie on different file systems.
 */
#include "core/update/Bundle.h"

#include "base/Files.h"
#include "base/JsonFiles.h"
#include "base/Paths.h"
#include "core/update/UpdateLog.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

namespace lumvane::Bundle {
namespace {

namespace fs = std::filesystem;

QString manifestFile(const QString& bundle)
{
    return Paths::join(bundle, "manifest.json");
}

std::error_code exchange(const fs::path& one, const fs::path& other)
{
    // RENAME_EXCHANGE swaps the two paths atomically, so neither is ever missing. Both must exist
    // and lie on one file system.
    const bool done = ::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
    return {done ? 0 : errno, std::generic_category()};
}

// A copy that fails throws in its own words; an exchange that fails gives its error.
std::error_code exchangeWithCopy(const fs::path& fresh, const fs::path& target)
{
    // Lies in the target's own parent folder, so that the exchange at the end stays on one file
    // system.
    const fs::path beside = target.parent_path() / ".Lumvane-update";
    std::error_code error;
    std::error_code ignored;
    // An attempt that was cut short may have left a folder here, and its files would mix with the
    // new copy.
    fs::remove_all(beside, ignored);
    fs::copy(fresh, beside, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        fs::remove_all(beside, ignored);
        const QString from = Paths::abbreviatingHome(QFile::decodeName(fresh.c_str()));
        throw Failure("Couldn't copy " + from + ": " + QString::fromStdString(error.message()) + u'.');
    }
    error = exchange(beside, target);
    // After a good exchange this path holds the old bundle, after a failed one the fresh copy;
    // either way it goes.
    fs::remove_all(beside, ignored);
    return error;
}

// The whole folder is replaced, and someone may have unpacked the release straight into ~/.local.
std::optional<QString> sharedWithOthers(const QString& bundle)
{
    QDirIterator files(bundle, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Only the file's own name counts, not its folders: "lib/liblumvane.so" may be replaced,
        // "lib/notes.txt" stops the update.
        if (file != manifestFile(bundle) && !files.fileName().contains("lumvane", Qt::CaseInsensitive))
            return "it would delete " + Paths::abbreviatingHome(file);
    }
    return std::nullopt;
}

Failure notInstalled(const QString& reason)
{
    return Failure("Couldn't install the update (" + reason + ").");
}

} // namespace

QString running()
{
    return Paths::parent(QCoreApplication::applicationDirPath());
}

QString program(const QString& bundle)
{
    return Paths::join(bundle, "bin/Lumvane");
}

std::optional<Manifest> manifest(const QString& bundle)
{
    if (Files::isLink(bundle) || !Files::isExecutable(program(bundle))) {
        qCDebug(updateLog) << "Bundle: refused a folder that is a link or holds no program";
        return std::nullopt;
    }
    const auto found = Json::tryDecode<Manifest>(JsonFiles::read(manifestFile(bundle)));
    // The `identifier` on the right is the constant of this namespace, not the manifest's field.
    if (found && found->identifier == identifier)
        return found;
    qCDebug(updateLog) << "Bundle: refused a manifest that doesn't read or is another program's";
    return std::nullopt;
}

std::optional<QString> installBlocker(const QString& bundle)
{
    const QString folder = Paths::parent(bundle);
    const QString advice = ". Download the new version instead.";
    // The exchange changes entries in the folder above, so that one must be writable as well as
    // the bundle.
    if (!QFileInfo(folder).isWritable() || !QFileInfo(bundle).isWritable())
        return "Lumvane can't replace itself in " + folder + advice;
    if (const auto reason = sharedWithOthers(bundle))
        return "Lumvane can't replace its folder: " + *reason + advice;
    return std::nullopt;
}

void exchange(const QString& fresh, const QString& target)
{
    for (const QString& bundle : {fresh, target}) {
        if (!manifest(bundle))
            throw notInstalled(bundle + " doesn't hold Lumvane");
    }
    // Only the target is checked, since its files are the ones that get replaced.
    if (const auto reason = sharedWithOthers(target))
        throw notInstalled(*reason);
    const fs::path from = QFile::encodeName(fresh).toStdString();
    const fs::path to = QFile::encodeName(target).toStdString();
    std::error_code error = exchange(from, to);
    // No other error leads to the copy; the rest are thrown below.
    if (error == std::errc::cross_device_link)
        error = exchangeWithCopy(from, to);
    if (error)
        throw notInstalled(QString::fromStdString(error.message()));
}

} // namespace lumvane::Bundle
