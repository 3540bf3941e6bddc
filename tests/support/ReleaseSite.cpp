/*
 * Plays both ends of an update: an installed bundle at 1.2.9, and a loopback server on a thread of
 * its own that hands out files from ~/site. The constructor makes the key, binds the server and
 * points the updateFeed setting at it; publish() then has the release script fill the site.
 * Requests read the disk anew, so a release is served as soon as it is written.
 */
#include "support/ReleaseSite.h"

#include "base/Files.h"
#include "base/Settings.h"
#include "base/Subprocess.h"
#include "core/update/Bundle.h"
#include "support/Test.h"

#include <QCoreApplication>

#include <httplib.h>

namespace lumvane::test {
namespace {

QString run(const QString& program, const QStringList& arguments)
{
    const auto output = Subprocess::run(program, arguments, {.cwd = Paths::home()});
    if (output.status != 0)
        throw Failure(output.stderr);
    return output.stdout.trimmed();
}

void makeBundle(const QString& folder, const QString& version, bool updates)
{
    // The folder is used again by each publish(), and nothing that an `edit` added may slip into
    // the next bundle.
    Files::removeTree(folder);
    Files::write(folder + "/manifest.json",
                 Json::pretty(Json::encode(Bundle::Manifest{Bundle::identifier, version, updates})));
    Files::write(Bundle::program(folder), "#!/bin/sh\necho " + version.toUtf8() + " >~/started\n", 0755);
    Files::write(folder + "/bin/lumvane-runtime", "#!/bin/sh\necho lumvane-runtime 1.0\n", 0755);
    Files::write(folder + "/bin/lumvane-runtime-any.tar.gz", "");
}

} // namespace

ReleaseSite::ReleaseSite()
    : m_server(std::make_unique<httplib::Server>())
{
    // An Ed25519 public key in DER form ends in its 32 raw bytes, so `tail` cuts off the header
    // before them. key.pem stays in the home for publish().
    m_publicKey = run("/bin/sh",
                      {"-c",
                       "openssl genpkey -algorithm ed25519 -out key.pem && "
                       "openssl pkey -in key.pem -pubout -outform DER | tail -c 32 | base64"});
    makeBundle(installed(), "1.2.9", true);

    m_server->Get(".*", [this, root = inHome("site")](const httplib::Request& request, httplib::Response& response) {
        const auto body = Files::read(root + QString::fromStdString(request.path));
        if (!body) {
            response.status = 404;
            return;
        }
        const bool cut = cutsDownloads && request.path.ends_with(".tar.gz");
        // The lambda's copy of the body keeps the bytes alive after this handler returns. The full
        // size is announced even for a cut download: of 1000 bytes, 500 are sent, and the false
        // result then breaks off the connection.
        response.set_content_provider(body->size(), "application/octet-stream",
                                      [=](size_t, size_t length, httplib::DataSink& sink) {
                                          return sink.write(body->constData(), cut ? length / 2 : length) && !cut;
                                      });
    });
    m_server->set_keep_alive_max_count(1);
    m_address = "http://127.0.0.1:" + QString::number(m_server->bind_to_any_port("127.0.0.1"));
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Past this loop the server runs, so the destructor's stop() has something to stop and its
    // join() returns.
    while (!m_server->is_running())
        std::this_thread::yield();
    settings().updateFeed.setValue(m_address + "/desktop/linux/latest.json");
}

ReleaseSite::~ReleaseSite()
{
    m_server->stop();
    m_thread.join();
}

void ReleaseSite::publish(const QString& version, const std::function<void(const QString&)>& edit) const
{
    makeBundle(inHome("built"), version, false);
    if (edit)
        edit(inHome("built"));
    // These relative names hold because run() works in the home, where the constructor left
    // key.pem and the server looks for "site".
    run(sourcePath("scripts/release"), {"key.pem", m_address, "site", "built"});
}

QString ReleaseSite::file(const QString& name)
{
    return inHome("site/desktop/linux/" + name);
}

QString ReleaseSite::installed()
{
    return inHome("My Applications/Lumvane");
}

QString ReleaseSite::installedVersion()
{
    return Bundle::manifest(installed()).value().version;
}

Updater::Options ReleaseSite::options() const
{
    return {installed(), m_publicKey, QCoreApplication::applicationPid(), [] { }};
}

} // namespace lumvane::test
