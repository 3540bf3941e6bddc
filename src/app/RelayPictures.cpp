#include "app/RelayPictures.h"

#include "app/FilePreview.h"
#include "core/hooks/Relay.h"

namespace lumvane::RelayPictures {

Task<QList<File>> load(Messages::Message message, std::optional<QString> cwd, QSize frame, CancelToken token)
{
    const QStringList paths =
        co_await background([message, cwd] { return Relay::imagePaths(message.body, cwd, message.at); });
    QList<File> files;
    for (const QString& path : paths) {
        token.throwIfCancelled();
        if (QImage image = co_await FilePreview::picture(path, frame, token); !image.isNull())
            files.append({path, std::move(image)});
    }
    co_return files;
}

} // namespace lumvane::RelayPictures
