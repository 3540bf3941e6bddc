/*
 * Looks up the picture files that a message names, in the background, and reuses earlier results.
 * A path is followed to the file it leads to, whose place and time of change decide whether a
 * known entry still holds or its size is read again.
 */
#include "app/RelayPictures.h"

#include "app/FilePreview.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "core/hooks/Relay.h"

namespace lumvane::RelayPictures {

Task<QList<Found>> find(Messages::Message message, std::optional<QString> cwd, QList<Found> known)
{
    return background([message, cwd, known] {
        QList<Found> found;
        for (const QString& path : Relay::imagePaths(message.body, cwd, message.at)) {
            const std::optional<QString> shown = FilePreview::follow(path, cwd);
            if (!shown)
                continue;
            Found now{path, *shown, Files::modified(*shown)};
            // The size is left out of the comparison because it hasn't been read yet, and reading
            // it is what a match saves.
            const auto same = [&](const Found& each) {
                return each.path == now.path && each.shown == now.shown && each.modified == now.modified;
            };
            if (const auto kept = Lists::first(known, same))
                found.append(*kept);
            else if (now.size = FilePreview::pixels(*shown); !now.size.isEmpty())
                found.append(now);
        }
        return found;
    });
}

} // namespace lumvane::RelayPictures
