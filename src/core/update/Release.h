#pragma once

#include "base/Json.h"
#include "base/Task.h"

namespace lumvane {

// An entry of the update feed, as scripts/release writes it.
struct Release {
    QString version;
    QUrl url;
    QString sha256;
    std::optional<QString> signature;

    LUMVANE_RECORD(Release, version, url, sha256, signature)

    static Task<Release> latest(QUrl feed, CancelToken token = {});

    // By the whole numbers between full stops; any other piece counts as 0.
    static bool isNewer(const QString& candidate, const QString& current);

    // Whether the version and digest were signed with the Ed25519 key, given in Base64.
    bool verify(const QString& publicKey) const;

    // Gives the bundle, unpacked beneath `workArea`, once its digest, identity and version have proved right.
    static Task<QString> download(Release release, QString workArea, CancelToken token = {});
};

} // namespace lumvane
