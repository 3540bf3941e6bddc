#include "app/relays/RelayPictures.h"

#include "app/pages/FilePreview.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "core/hooks/Relay.h"

namespace lumvane::RelayPictures {

Task<QList<Found>> find(Messages::Message message, std::optional<QString> cwd)
{
    return background([message, cwd] {
        QList<Found> found;
        for (const QString& path : Relay::imagePaths(message.body, cwd, message.at)) {
            if (const std::optional<QString> shown = FilePreview::follow(path, cwd))
                found.append({path, *shown, Files::modified(*shown)});
        }
        return found;
    });
}

Task<QList<File>> load(QList<Found> found, QList<File> known, QSize frame, CancelToken token)
{
    QList<File> files;
    for (const Found& each : found) {
        token.throwIfCancelled();
        const auto kept = Lists::first(known, [&](const File& file) { return file.found == each; });
        if (kept) {
            files.append(*kept);
        } else if (QImage image = co_await FilePreview::picture(each.shown, frame, token); !image.isNull()) {
            files.append({each, std::move(image)});
        }
    }
    co_return files;
}

} // namespace lumvane::RelayPictures
