#include "ui/relays/RelayPicture.h"

#include "platform/Links.h"
#include "ui/kit/Kit.h"
#include "ui/visuals/Thumbnail.h"

namespace lumvane {

RelayPicture::RelayPicture(const Live<Found>& found)
{
    setContent(this, make<Switcher>(found, [](const Found& now) -> Child {
                   const auto open = [shown = now.shown] { Links::open(QUrl::fromLocalFile(shown)); };
                   const QSize box = now.size.scaled(frame, Qt::KeepAspectRatio).expandedTo({1, 1});
                   return make<Clickable>(make<Thumbnail>(now.shown, box, now.modified), open)
                       .flat()
                       .named(now.path)
                       .help(now.path);
               }));
}

} // namespace lumvane
