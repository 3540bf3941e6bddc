/*
 * Reads the newest release from the feed, compares versions, checks signatures, and downloads and
 * unpacks the bundle. The signature covers the version and the archive's digest, and the digest
 * covers the archive, which ties the download to the key. Download checks the digest but not the
 * signature, so a caller has to call verify first. Failures are thrown, apart from verify's, which
 * is a plain false.
 */
#include "core/update/Release.h"

#include "base/Files.h"
#include "base/Http.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Subprocess.h"
#include "core/cloud/Config.h"
#include "core/update/Bundle.h"

#include <QCryptographicHash>
#include <QScopeGuard>

#include <sodium.h>

namespace lumvane {
namespace {

// The first line of the signed text, so a signature made with the same key for another purpose
// doesn't fit. Changing it makes existing signatures fail.
constexpr char signedTag[] = "lumvane-release-v1";
constexpr char tar[] = "/usr/bin/tar";
constexpr char wrongVersion[] = "The download wasn't the Lumvane version it said it was.";

// The parameters are values because references could dangle while the coroutine is suspended.
Task<QByteArray> fetch(QUrl url, QString source, Duration timeout, CancelToken token)
{
    if (url.isLocalFile()) {
        if (const auto body = co_await background([url] { return Files::read(url.toLocalFile()); }))
            co_return *body;
        throw Failure("Couldn't read " + url.toLocalFile() + ".");
    }
    const Http::Request request{.url = url,
                                .headers = {{"Cache-Control", "no-cache"}},
                                .timeout = timeout,
                                .redirects = Http::Request::Redirects::anywhere};
    const Http::Response response = co_await Http::send(request, token);
    if (response.status != 200)
        throw Failure(source + " answered " + QString::number(response.status) + ".");
    co_return response.body;
}

// Strictly: Qt would also take the text without its padding.
QByteArray fromBase64(const QString& text)
{
    // "QUI=" has four characters and decodes; "QUI" has three and gives an empty result, which the
    // size tests in verify refuse.
    if (text.size() % 4 != 0)
        return {};
    const auto result = QByteArray::fromBase64Encoding(text.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// tar itself refuses members that lead out of the folder, by ".." or through a link.
void unpack(const QByteArray& archive, const QString& folder)
{
    // For version 1.2.0 the archive lies beside the folder "1.2.0", not in it, so it doesn't mix
    // with the contents. The guard removes it even when unpacking throws.
    const QString file = folder + ".tar.gz";
    const QScopeGuard cleanUp([&] { Files::remove(file); });
    Files::removeTree(folder);
    Files::makeFolder(folder);
    Files::write(file, archive);
    const auto output = Subprocess::run(tar, {"--no-same-owner", "--no-same-permissions", "-xzf", file, "-C", folder},
                                        {.timeout = 10min});
    if (output.status != 0)
        throw Failure(QString(tar) + " failed (" + QString::number(output.status) + ").");
}

QString stage(const Release& release, const QByteArray& archive, const QString& workArea)
{
    // toHex writes lower case, so the feed's digest is lowered to match. The test comes before tar
    // reads any of the archive.
    if (QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex() != release.sha256.toLower().toUtf8())
        throw Failure("The download didn't match its checksum.");
    const QString folder = Paths::join(workArea, release.version);
    unpack(archive, folder);
    const QString bundle = Paths::join(folder, "Lumvane");
    // A bundle that calls itself 1.1 but came as 1.2 would still be older than the feed once
    // installed, and would be fetched again.
    if (const auto manifest = Bundle::manifest(bundle); !manifest || manifest->version != release.version)
        throw Failure(wrongVersion);
    return bundle;
}

} // namespace

Task<Release> Release::latest(QUrl feed, CancelToken token)
{
    if (feed.isEmpty())
        throw Failure("No site is set up for this copy of Lumvane.");
    const QString site = cloud::Config::siteURL().isEmpty() ? feed.host() : cloud::Config::siteName();
    const auto release = Json::read<Release>(co_await fetch(feed, site, 30s, token));
    if (!release.url.isValid())
        throw Json::DecodingError("is not a URL", "url");
    co_return release;
}

bool Release::isNewer(const QString& candidate, const QString& current)
{
    const auto numbers = [](const QString& version) {
        static const Regex whole("[0-9]+");
        auto list = Lists::mapped(version.split(u'.', Qt::SkipEmptyParts), [](const QString& piece) {
            // Pieces are compared as numbers: "1.10" gives 1 and 10, "1.9" gives 1 and 9, so 1.10
            // is newer.
            return whole.matchesWhole(piece) ? piece.toLongLong() : 0;
        });
        // Without this "1.2.0" would count as newer than "1.2", since a longer list comes after
        // its own beginning.
        while (list.endsWith(0))
            list.removeLast();
        return list;
    };
    return numbers(current) < numbers(candidate);
}

bool Release::verify(const QString& publicKey) const
{
    const QByteArray proof = fromBase64(signature.value_or(""));
    const QByteArray key = fromBase64(publicKey);
    // The order, the line breaks and the lower case have to be just as they were at signing.
    const QByteArray message = QStringList{signedTag, version, sha256.toLower()}.join(u'\n').toUtf8();
    // The sizes come first, as libsodium reads fixed lengths from bare pointers; a missing
    // signature fails here. sodium_init gives 1 when it has already run, hence the test for 0 or
    // more.
    return proof.size() == crypto_sign_BYTES && key.size() == crypto_sign_PUBLICKEYBYTES && sodium_init() >= 0
        && crypto_sign_verify_detached(bytes(proof), bytes(message), message.size(), bytes(key)) == 0;
}

Task<QString> Release::download(Release release, QString workArea, CancelToken token)
{
    // The version names a folder that is about to be emptied.
    static const Regex plainName("[0-9A-Za-z][0-9A-Za-z.+_-]*");
    // A slash isn't allowed and the first character must be a letter or digit, so neither ".." nor
    // "../x" passes.
    if (!plainName.matchesWhole(release.version))
        throw Failure(wrongVersion);
    const QByteArray archive = co_await fetch(release.url, "The download", 60s, token);
    // Capturing by reference works because this coroutine's frame keeps the values until the
    // awaited work is done.
    co_return co_await background([&] { return stage(release, archive, workArea); });
}

} // namespace lumvane
