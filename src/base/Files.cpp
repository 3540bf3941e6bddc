#include "base/Files.h"

#include "base/Failure.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "base/Uuid.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lumvane::Files {
namespace {

namespace fs = std::filesystem;

constexpr int usualMode = 0666;
constexpr int ownerOnly = 0700;
constexpr int privateFileMode = 0600;
constexpr int writableByAnyone = 0222;
constexpr int mostLinks = 40;

// A name that holds a NUL names no file: the system would read it only up to there, as another name.
QByteArray native(const QString& path)
{
    return path.contains(QChar(0)) ? QByteArray() : QFile::encodeName(path);
}

fs::path nativePath(const QString& path)
{
    return native(path).toStdString();
}

std::optional<struct stat> status(const QString& path)
{
    struct stat info{};
    return ::stat(native(path).constData(), &info) == 0 ? std::optional(info) : std::nullopt;
}

[[noreturn]] void fail(const char* verb, const QString& path, int error = errno)
{
    throw Failure(QString("Couldn't %1 %2: %3.").arg(verb, Paths::abbreviatingHome(path), qt_error_string(error)));
}

// Removes an entry and, for a folder, all within it, following no link. What another remover took first is gone as
// asked, so it is passed over rather than ending the removal with the rest of the tree left behind.
void removeEntry(const fs::path& entry, std::error_code& error)
{
    const auto gone = [&] { return error == std::errc::no_such_file_or_directory; };
    const fs::file_status status = fs::symlink_status(entry, error);
    if (gone() || status.type() == fs::file_type::not_found) {
        error.clear();
        return;
    }
    if (error)
        return;
    if (status.type() == fs::file_type::directory) {
        for (fs::directory_iterator inner(entry, error), end; !error && inner != end; inner.increment(error))
            removeEntry(inner->path(), error);
        if (gone())
            error.clear();
        if (error)
            return;
    }
    fs::remove(entry, error); // content when nothing is there
}

// The folder that holds `path` and whose contents are the user's alone. Some tools look in ~/.lumvane whatever
// LUMVANE_HOME says, so that is one too.
std::optional<QString> privateFolderOf(const QString& path)
{
    const QString standard = Paths::standardized(path);
    for (const QString& folder : {LumvaneHome::url(), Paths::join(Paths::home(), ".lumvane")}) {
        // Never the home folder itself or one that holds it, which others may have been let into on purpose.
        const QString root = Paths::standardized(folder);
        if (Paths::isWithin(standard, root) && !Paths::isWithin(Paths::home(), root))
            return root;
    }
    return std::nullopt;
}

bool isOpenToOthers(mode_t mode)
{
    return (mode & ALLPERMS & ~ownerOnly) != 0;
}

// Makes each missing folder from the private `root` down to `path` for the user alone, and takes the others' access
// from those that are there, as far as it may: a folder that can't be changed may still take files.
void makePrivateFolder(const QString& root, const QString& path)
{
    std::error_code ignored;
    fs::create_directories(nativePath(Paths::parent(root)), ignored);
    QStringList folders{root};
    for (const QString& name : Paths::standardized(path).sliced(root.size()).split(u'/', Qt::SkipEmptyParts))
        folders.append(Paths::join(folders.last(), name));
    for (const QString& folder : folders) {
        if (::mkdir(native(folder).constData(), ownerOnly) == 0)
            continue;
        const int error = errno;
        const auto info = status(folder);
        if (!info || !S_ISDIR(info->st_mode))
            fail("create", path, error);
        if (isOpenToOthers(info->st_mode))
            std::ignore = ::chmod(native(folder).constData(), info->st_mode & ownerOnly);
    }
}

// Where a chain of links ends, also when nothing is there yet.
QString linkTarget(const QString& path)
{
    fs::path current = nativePath(path);
    std::error_code error;
    for (int links = 0; links < mostLinks && fs::is_symlink(current, error); ++links)
        current = current.parent_path() / fs::read_symlink(current, error);
    return QString::fromStdString(current.string());
}

// How much of `content` was written before a failure, which leaves errno as it found it.
qsizetype writeAll(int file, QByteArrayView content)
{
    QByteArrayView rest = content;
    while (!rest.isEmpty()) {
        const ssize_t written = ::write(file, rest.data(), size_t(rest.size()));
        if (written < 0 && errno != EINTR)
            break;
        rest = rest.sliced(std::max<ssize_t>(written, 0));
    }
    return content.size() - rest.size();
}

// A look at the path before it is opened would leave a moment in which a pipe could take its place, so it is the
// open file that is looked at, and opening never waits for a pipe's writer.
std::optional<int> openRegularFile(int folder, const char* name, int flags)
{
    const int file = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags);
    if (file < 0)
        return std::nullopt;
    struct stat info{};
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(file, F_SETFL, 0) != 0) {
        ::close(file);
        return std::nullopt;
    }
    return file;
}

std::optional<int> openRegularFile(const QString& path, int flags)
{
    return openRegularFile(AT_FDCWD, native(path).constData(), flags);
}

// Folder by folder from the root, each opened by itself and by no link, so that none can be swapped for a link between
// a look at the path and its open.
std::optional<int> openByNoLink(const QString& path)
{
    QStringList names = Paths::standardized(path).split(u'/', Qt::SkipEmptyParts);
    if (!path.startsWith(u'/') || names.isEmpty())
        return std::nullopt;
    const QString last = names.takeLast();
    int folder = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QString& name : names) {
        if (folder < 0)
            return std::nullopt;
        const int next = ::openat(folder, native(name).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return std::nullopt;
    const auto file = openRegularFile(folder, native(last).constData(), O_NOFOLLOW);
    ::close(folder);
    return file;
}

bool adopt(QFile& file, int descriptor)
{
    if (file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
}

// What is compiled in is read from memory, which is no wait.
bool isCompiledIn(const QString& path)
{
    return path.startsWith(":/");
}

} // namespace

bool openRegular(QFile& file)
{
    if (isCompiledIn(file.fileName()))
        return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const auto descriptor = openRegularFile(file.fileName(), 0);
    return descriptor && adopt(file, *descriptor);
}

bool openExactly(QFile& file)
{
    const auto descriptor = openByNoLink(file.fileName());
    return descriptor && adopt(file, *descriptor);
}

bool exists(const QString& path)
{
    CALLED_ON(worker);
    return status(path).has_value();
}

bool isFile(const QString& path)
{
    CALLED_ON(worker);
    const auto info = status(path);
    return info && S_ISREG(info->st_mode);
}

bool isFolder(const QString& path)
{
    CALLED_ON(worker);
    const auto info = status(path);
    return info && S_ISDIR(info->st_mode);
}

bool isExecutable(const QString& path)
{
    return isFile(path) && ::access(native(path).constData(), X_OK) == 0;
}

bool isWritable(const QString& path)
{
    CALLED_ON(worker);
    const auto info = status(path);
    return info && (info->st_mode & writableByAnyone) != 0 && ::access(native(path).constData(), W_OK) == 0;
}

bool isLink(const QString& path)
{
    CALLED_ON(worker);
    std::error_code error;
    return fs::is_symlink(nativePath(path), error);
}

std::optional<QDateTime> modified(const QString& path)
{
    CALLED_ON(worker);
    const auto info = status(path);
    if (!info)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(info->st_mtim.tv_sec * 1000 + info->st_mtim.tv_nsec / 1'000'000, Qt::UTC);
}

std::optional<qint64> size(const QString& path)
{
    CALLED_ON(worker);
    const auto info = status(path);
    return info ? std::optional<qint64>(info->st_size) : std::nullopt;
}

QStringList listAsStored(const QString& folder)
{
    CALLED_ON(worker);
    QStringList names;
    std::error_code error;
    for (fs::directory_iterator entry(nativePath(folder), error), end; !error && entry != end; entry.increment(error))
        names.append(QString::fromStdString(entry->path().filename().string()));
    return names;
}

QStringList list(const QString& folder)
{
    return Lists::sorted(listAsStored(folder), Strings::plainlyBefore);
}

std::optional<QByteArray> read(const QString& path)
{
    if (!isCompiledIn(path))
        CALLED_ON(worker);
    QFile file(path);
    if (!openRegular(file))
        return std::nullopt;
    const QByteArray content = file.readAll();
    return file.error() == QFile::NoError ? std::optional(content) : std::nullopt;
}

std::optional<QByteArray> read(const QString& path, qint64 offset, qint64 mostBytes)
{
    if (!isCompiledIn(path))
        CALLED_ON(worker);
    QFile file(path);
    if (!openRegular(file) || !file.seek(offset))
        return std::nullopt;
    const qint64 length = file.size(); // 0 also for the kernel's files, which do hold something
    const QByteArray content = file.read(length > 0 ? std::min(mostBytes, std::max(length - offset, 0LL)) : mostBytes);
    return file.error() == QFile::NoError ? std::optional(content) : std::nullopt;
}

std::optional<QString> readText(const QString& path)
{
    const auto content = read(path);
    return content ? std::optional(QString::fromUtf8(QByteArrayView(*content))) : std::nullopt;
}

void makeFolder(const QString& path, std::optional<int> mode)
{
    CALLED_ON(worker);
    std::error_code error;
    if (const auto root = privateFolderOf(path))
        makePrivateFolder(*root, path);
    else if (!path.isEmpty())
        fs::create_directories(nativePath(path), error);
    if (error)
        fail("create", path, error.value());
    if (mode && ::chmod(native(path).constData(), privateFolderOf(path) ? *mode & ownerOnly : *mode) != 0)
        fail("protect", path);
}

namespace {

void replaceWhole(const QString& path, const QString& target, const QByteArray& content, std::optional<int> mode)
{
    const QString folder = Paths::parent(target);
    makeFolder(folder);
    if (const auto existing = status(target); existing && !mode)
        mode = existing->st_mode & ALLPERMS;
    if (privateFolderOf(target))
        mode = mode.value_or(privateFileMode) & ownerOnly;

    const QByteArray temporary = native(Paths::join(folder, u'.' + Uuid::random().lower() + ".tmp"));
    const int file = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(usualMode));
    if (file < 0)
        fail("write", path);
    const auto cleanUp = qScopeGuard([&] {
        ::close(file);
        ::unlink(temporary.constData());
    });
    if ((mode && ::fchmod(file, *mode) != 0) || writeAll(file, content) != content.size() || ::fdatasync(file) != 0
        || ::rename(temporary.constData(), native(target).constData()) != 0)
        fail("write", path);
}

} // namespace

void write(const QString& path, const QByteArray& content, std::optional<int> mode)
{
    CALLED_ON(worker);
    replaceWhole(path, linkTarget(path), content, mode);
}

void writeOwn(const QString& path, const QByteArray& content, std::optional<int> mode)
{
    CALLED_ON(worker);
    // A link's target has nothing to say of the mode.
    replaceWhole(path, path, content, isLink(path) ? mode.value_or(usualMode) : mode);
}

void append(const QString& path, const QByteArray& content)
{
    CALLED_ON(worker);
    makeFolder(Paths::parent(path));
    const bool isPrivate = privateFolderOf(path).has_value();
    // Only a file takes the lines: a link in its place could lead them into any other file, and a pipe that nobody
    // reads would hold the writer forever.
    const int file =
        ::open(native(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
               isPrivate ? privateFileMode : usualMode);
    if (file < 0)
        fail("write", path);
    const auto cleanUp = qScopeGuard([&] { ::close(file); });
    struct stat before{};
    const bool sized = ::fstat(file, &before) == 0;
    if (!sized || !S_ISREG(before.st_mode))
        fail("write", path, EINVAL);
    if (isPrivate && sized && isOpenToOthers(before.st_mode))
        std::ignore = ::fchmod(file, before.st_mode & ownerOnly);
    const qsizetype written = writeAll(file, content);
    if (written == content.size())
        return;
    // A line cut short, on a full disk, would swallow the next one. So it is taken back, unless another has followed.
    const int error = errno;
    struct stat after{};
    if (sized && written > 0 && ::fstat(file, &after) == 0 && after.st_size == before.st_size + written)
        std::ignore = ::ftruncate(file, before.st_size);
    fail("write", path, error);
}

void move(const QString& from, const QString& to)
{
    CALLED_ON(worker);
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        fail("move", from);
}

bool remove(const QString& path)
{
    CALLED_ON(worker);
    return ::remove(native(path).constData()) == 0 || errno == ENOENT;
}

void removeTree(const QString& path)
{
    CALLED_ON(worker);
    // A trailing slash would make a link count as the folder behind it.
    const QString entry = Paths::join(Paths::parent(path), Paths::lastComponent(path));
    std::error_code error;
    removeEntry(nativePath(entry), error);
    if (error)
        fail("remove", path, error.value());
}

} // namespace lumvane::Files
