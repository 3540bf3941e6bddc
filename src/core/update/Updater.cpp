/*
 * Takes an update from a timed check to a restart in the new version. A check moves the state
 * through checking and downloading to ready, or ends in up to date, available or failed. Only
 * ready leads to the exchange of bundles, on restart or on quit. The staged bundle's path is kept
 * in between, and a flag stops a second exchange.
 */
#include "core/update/Updater.h"

#include "base/BuildSettings.h"
#include "base/Files.h"
#include "base/Settings.h"
#include "base/Subprocess.h"
#include "base/Url.h"
#include "core/cloud/Config.h"
#include "core/update/Bundle.h"
#include "core/update/Release.h"
#include "core/update/UpdateLog.h"

#include <QCoreApplication>
#include <QProcess>

namespace lumvane {
namespace {

using Kind = Updater::State::Kind;

constexpr Duration checkInterval = 4h;

QString workArea()
{
    return Paths::join(Paths::cacheHome(), QString(Bundle::identifier) + "/Update");
}

QUrl onSite(const QString& path)
{
    const QUrl site = cloud::Config::siteURL();
    // With no site the result stays empty instead of becoming a bare path, and Release::latest
    // then reports that no site is set up.
    return site.isEmpty() ? site : Url::appending(site, path);
}

} // namespace

Updater::Options Updater::Options::running()
{
    return {Bundle::running(), BuildSettings::updateKey, QCoreApplication::applicationPid(), QCoreApplication::quit};
}

Updater::Updater(Options options)
    : m_options(std::move(options))
{
    if (const auto manifest = Bundle::manifest(m_options.bundle)) {
        m_version = manifest->version;
        // A manifest that doesn't mention updates counts as one that refuses them.
        m_supported = manifest->updates.value_or(false) && !m_options.publicKey.isEmpty();
    }
}

QUrl Updater::feedURL()
{
    // Strict mode rejects a malformed address instead of repairing it, and the site's own feed is
    // used then.
    const QUrl chosen(settings().updateFeed().value_or(""), QUrl::StrictMode);
    return chosen.isValid() ? chosen : onSite("desktop/linux/latest.json");
}

QUrl Updater::downloadPage()
{
    return onSite("mac");
}

std::optional<QString> Updater::installBlocker() const
{
    return Bundle::installBlocker(m_options.bundle);
}

bool Updater::automatic() const
{
    return settings().updateAutomatically();
}

void Updater::setAutomatic(bool automatic)
{
    settings().updateAutomatically.setValue(automatic);
    // Comes after the setting is stored, because schedule reads it back.
    schedule();
}

void Updater::start()
{
    if (!m_supported)
        return;
    try {
        // What an earlier run staged is cleared before the first check, so the sweep can't hit a
        // new download. A failure here is logged and doesn't keep checks from starting.
        Files::removeTree(workArea());
    } catch (const Failure& failure) {
        qCWarning(updateLog).noquote() << failure.message;
    }
    schedule();
}

void Updater::schedule()
{
    m_poll.stop();
    if (m_supported && automatic())
        m_poll.start(checkInterval, [this] { launch(check()); });
}

Task<> Updater::check()
{
    // Ready counts too: another download of the same version would empty the folder that m_staged
    // points into. After a failure the next check tries again.
    if (const Kind now = state().kind; now == Kind::checking || now == Kind::downloading || now == Kind::ready)
        co_return;
    if (!m_supported) {
        m_state = {Kind::failed, "This copy of Lumvane was built from source, so it doesn't update itself."};
        co_return;
    }
    try {
        m_state = co_await m_scope(findAndStage());
    } catch (const std::exception& error) {
        qCCritical(updateLog).noquote() << "Update check failed:" << describe(error);
        m_state = {Kind::failed, describe(error)};
    }
}

Task<Updater::State> Updater::findAndStage()
{
    m_state = State{Kind::checking};
    const Release release = co_await m_scope(Release::latest(feedURL(), m_scope.token()));
    if (!Release::isNewer(release.version, m_version))
        co_return State{Kind::upToDate};
    // Has to precede the download, which trusts the digest in the release and doesn't look at the
    // signature.
    if (!release.verify(m_options.publicKey))
        throw Failure("The update's signature didn't check out, so it wasn't installed.");
    // The user still learns of the version, but nothing is downloaded that couldn't be installed.
    if (installBlocker())
        co_return State{Kind::available, release.version};

    m_state = {Kind::downloading, release.version};
    m_staged = co_await m_scope(Release::download(release, workArea(), m_scope.token()));
    qCInfo(updateLog).noquote() << "Update" << release.version << "is ready";
    co_return State{Kind::ready, release.version};
}

// A second exchange would bring the old application back.
void Updater::install()
{
    if (m_installed)
        return;
    Bundle::exchange(m_staged, m_options.bundle);
    // Set only after the exchange has returned, so one that throws can be tried again.
    m_installed = true;
    qCInfo(updateLog).noquote() << "Installed update over" << m_options.bundle;
}

void Updater::relaunchAfterExit() const
{
    QProcess shell;
    // The shell takes the first argument after the script as $0, here the process id, and the next
    // as $1, the program. `kill -0` sends no signal and only tells whether the process is there,
    // so the shell waits in steps of 0.2 seconds until it has gone.
    Subprocess::prepare(shell, "/bin/sh",
                        {"-c", R"(while kill -0 "$0" 2>/dev/null; do sleep 0.2; done; exec "$1")",
                         QString::number(m_options.process), Bundle::program(m_options.bundle)},
                        {.cwd = Paths::home()});
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    if (!shell.startDetached())
        throw Failure("Couldn't restart Lumvane (" + shell.errorString() + ").");
}

void Updater::restartToUpdate()
{
    if (state().kind != Kind::ready)
        return;
    try {
        // The exchange comes first, as the shell starts whatever then lies at the bundle's path.
        // Quitting comes last, since the shell waits for it.
        install();
        relaunchAfterExit();
    } catch (const Failure& failure) {
        m_state = {Kind::failed, failure.message};
        return;
    }
    m_options.quit();
}

void Updater::installOnQuit()
{
    try {
        // The state is still ready after restartToUpdate has succeeded; install then returns at
        // once.
        if (state().kind == Kind::ready)
            install();
    } catch (const Failure& failure) {
        qCCritical(updateLog).noquote() << "Update didn't install:" << failure.message;
    }
}

} // namespace lumvane
