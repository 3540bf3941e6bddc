/*
 * Resolves the image paths in a message to files, skipping those that FilePreview::follow yields
 * nothing for, and notes each file's modification time and pixel size.
 */
#include "app/relays/RelayPictures.h"

#include "app/pages/FilePreview.h"
#include "base/Files.h"
#include "core/hooks/Relay.h"

namespace lumvane::RelayPictures {

Task<QList<Found>> find(Messages::Message message, std::optional<QString> cwd)
{
    // Captures copies, since the work may outlast this call.
    return background([message, cwd] {
        QList<Found> found;
        for (const QString& path : Relay::imagePaths(message.body, cwd, message.at)) {
            if (const std::optional<QString> shown = FilePreview::follow(path, cwd))
                found.append({path, *shown, Files::modified(*shown), FilePreview::pixels(*shown)});
        }
        return found;
    });
}

} // namespace lumvane::RelayPictures
