/*
 * Finds the runtime program, tells its version, and installs it from an archive. install fetches
 * the archive and hands its bytes to a worker, where installFrom checks the hash, unpacks them
 * into a temporary folder and has the unpacked program install itself at the target. An update
 * then restarts the server through the new program. find and installFrom both ask binDir for the
 * folder, so they agree when given the same environment.
 */
#include "core/link/RuntimeInstall.h"

#include "base/BuildSettings.h"
#include "base/Files.h"
#include "base/Http.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "base/Uuid.h"
#include "core/cloud/Config.h"
#include "core/link/RuntimeArchive.h"
#include "core/link/RuntimeError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

namespace lumvane::RuntimeInstall {
namespace {

constexpr auto programName = "lumvane-runtime";

Task<QByteArray> fetch(QUrl url)
{
    if (url.isLocalFile()) {
        if (const auto body = co_await background([url] { return Files::read(url.toLocalFile()); }))
            co_return *body;
    } else {
        // A redirect may lead to any host, because installFrom compares the hash of whatever
        // arrives. Any final status other than 200 ends in the failure below.
        const Http::Request request{.url = url, .redirects = Http::Request::Redirects::anywhere};
        if (const Http::Response response = co_await Http::send(request); response.status == 200)
            co_return response.body;
    }
    throw RuntimeError("Couldn't download the Lumvane Runtime. Check your connection and try again.");
}

QString installFrom(const QByteArray& body, const QString& sha256, const Environment& environment)
{
    // toHex() writes lower-case digits, so the expected hash must be in lower case too. Nothing
    // has been written to disk yet when this fails.
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() != sha256.toLatin1())
        throw RuntimeError("The Lumvane Runtime download is damaged. Try again.");

    // Whatever happens from here on, the folder goes with all that it holds.
    const QString folder = Paths::join(QDir::tempPath(), "lumvane-runtime-" + Uuid::random().upper());
    // A failed removal is swallowed, because an exception that leaves the guard's destructor would
    // end the application.
    const auto removing = qScopeGuard([&] {
        try {
            Files::removeTree(folder);
        } catch (const Failure&) {
        }
    });
    Files::makeFolder(folder, 0700);
    Files::write(Paths::join(folder, "runtime.tar.gz"), body);
    const auto tar = Subprocess::run("/usr/bin/tar", {"-xzf", "runtime.tar.gz"}, {.cwd = folder});
    if (tar.status != 0)
        throw RuntimeError("Couldn't unpack the Lumvane Runtime: " + tar.stderr);

    Files::makeFolder(binDir(environment));
    const QString target = Paths::join(binDir(environment), programName);
    // Asked before the installation, because afterwards the target would be there even on a first
    // install, and that would be taken for an update and followed by a restart.
    const bool updating =
        installedVersion(target) || Files::exists(Paths::join(Paths::home(), ".local/share/lumvane-runtime/current"));

    const QString program = Paths::join(folder, programName);
    if (!Files::isExecutable(program))
        throw RuntimeError("The Lumvane Runtime download has no app in it.");
    const Subprocess::Options options{.environment = environment};
    if (const auto bundle = Subprocess::run(program, {"--lumvane-install-bundle", program, target}, options);
        bundle.status != 0)
        throw RuntimeError("Installing the Lumvane Runtime failed: " + bundle.stderr + bundle.stdout);
    if (!updating)
        return target;
    if (const auto restart = Subprocess::run(target, {"server", "restart"}, options); restart.status != 0)
        throw RuntimeError("The Lumvane Runtime didn't restart: " + restart.stderr);
    return target;
}

} // namespace

QString version()
{
    return BuildSettings::runtimeVersion;
}

Archive pinnedArchive()
{
    const QUrl site = cloud::Config::siteURL();
    // Without a site the archive is expected next to the application's own program. With one, the
    // leading slash makes the path start at the host's root, whatever path the site's address has.
    const QUrl url = site.isEmpty()
        ? QUrl::fromLocalFile(Paths::join(QCoreApplication::applicationDirPath(), RuntimeArchive::fileName))
        : site.resolved(QUrl("/runtime/core/" + version() + "/" + RuntimeArchive::fileName));
    return {url, RuntimeArchive::sha256};
}

QString binDir(const Environment& environment)
{
    // An empty QX_INSTALL_DIR counts as unset.
    return Strings::nonEmpty(environment.value("QX_INSTALL_DIR")).value_or(Paths::join(Paths::home(), ".local/bin"));
}

std::optional<QString> find(const Environment& environment)
{
    // The user's explicit choice comes first, then the search path, then the folder that
    // installFrom writes to. A chosen file that isn't executable is passed over without an error.
    if (const QString chosen = environment.value("LUMVANE_RUNTIME"); Files::isExecutable(chosen))
        return chosen;
    if (auto onPath = findProgram(programName, environment))
        return onPath;
    const QString installed = Paths::join(binDir(environment), programName);
    return Files::isExecutable(installed) ? std::optional(installed) : std::nullopt;
}

std::optional<QString> installedVersion(const QString& program)
{
    CALLED_ON(worker);
    try {
        const auto output = Subprocess::run(program, {"--version"});
        // "lumvane-runtime 1.4.2" gives "1.4.2". Output that begins with another name, a failing
        // exit status or a program that can't be run gives nothing.
        const QStringList words = output.stdout.simplified().split(u' ');
        if (output.status != 0 || words.size() < 2 || words.first() != programName)
            return std::nullopt;
        return words[1];
    } catch (const Failure&) {
        return std::nullopt;
    }
}

bool isOutdated(const QString& installed, const QString& pinned)
{
    // An installed version that equals the pinned one, or is newer, isn't outdated.
    return Strings::compareNumerically(installed, pinned) < 0;
}

Task<QString> install(Environment environment, Archive archive)
{
    // An empty hash stands for a computer that has no archive, so this stops before anything is
    // downloaded.
    if (archive.sha256.isEmpty())
        throw RuntimeError("The Lumvane Runtime isn't available for this computer yet.");
    const QByteArray body = co_await fetch(archive.url);
    // The references hold because this coroutine's frame, which owns the body and both parameters,
    // stays until the worker is done. That is also why the parameters are taken by value.
    co_return co_await background([&] { return installFrom(body, archive.sha256, environment); });
}

} // namespace lumvane::RuntimeInstall
