#include "core/update/Bundle.h"

#include "base/Files.h"
#include "base/JsonFiles.h"
#include "base/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>

namespace lumvane::Bundle {
namespace {

namespace fs = std::filesystem;

std::error_code exchange(const fs::path& one, const fs::path& other)
{
    const bool done = ::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
    return {done ? 0 : errno, std::generic_category()};
}

std::error_code exchangeWithCopy(const fs::path& fresh, const fs::path& target)
{
    const fs::path beside = target.parent_path() / ".Lumvane-update";
    std::error_code error;
    std::error_code ignored;
    fs::remove_all(beside, ignored);
    fs::copy(fresh, beside, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error)
        error = exchange(beside, target);
    fs::remove_all(beside, ignored);
    return error;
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
    if (Files::isLink(bundle) || !Files::isExecutable(program(bundle)))
        return std::nullopt;
    const auto found = Json::tryDecode<Manifest>(JsonFiles::read(Paths::join(bundle, "manifest.json")));
    return found && found->identifier == identifier ? found : std::nullopt;
}

std::optional<QString> installBlocker(const QString& bundle)
{
    const QString folder = Paths::parent(bundle);
    if (QFileInfo(folder).isWritable() && QFileInfo(bundle).isWritable())
        return std::nullopt;
    return "Lumvane can't replace itself in " + folder + ". Download the new version instead.";
}

void swap(const QString& fresh, const QString& target)
{
    for (const QString& bundle : {fresh, target}) {
        if (!manifest(bundle))
            throw notInstalled(bundle + " doesn't hold Lumvane");
    }
    const fs::path from = QFile::encodeName(fresh).toStdString();
    const fs::path to = QFile::encodeName(target).toStdString();
    std::error_code error = exchange(from, to);
    if (error == std::errc::cross_device_link)
        error = exchangeWithCopy(from, to);
    if (error)
        throw notInstalled(QString::fromStdString(error.message()));
}

} // namespace lumvane::Bundle
