#include "app/RelayPictures.h"

#include "app/FilePreview.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "core/hooks/Relay.h"

namespace lumvane::RelayPictures {

Task<QList<Found>> find(Messages::Message message, std::optional<QString> cwd)
{
    return background([message, cwd] {
        return Lists::mapped(Relay::imagePaths(message.body, cwd, message.at),
                             [](const QString& path) { return Found{path, Files::modified(path)}; });
    });
}

Task<QList<File>> load(QList<Found> found, QList<File> known, QSize frame, CancelToken token)
{
    QList<File> files;
    for (const Found& each : found) {
        token.throwIfCancelled();
        const auto kept = Lists::first(
            known, [&](const File& file) { return file.path == each.path && file.modified == each.modified; });
        if (kept) {
            files.append(*kept);
        } else if (QImage image = co_await FilePreview::picture(each.path, frame, token); !image.isNull()) {
            files.append({each.path, std::move(image), each.modified});
        }
    }
    co_return files;
}

} // namespace lumvane::RelayPictures
