#include "ui/relays/RelayPicture.h"

#include "base/Watch.h"
#include "platform/Links.h"
#include "ui/visuals/NearPicture.h"

#include <QFileInfo>

namespace lumvane {

RelayPicture::RelayPicture(const Live<Found>& found)
    : Clickable([found] { Links::open(QUrl::fromLocalFile(QFileInfo(found->shown).absoluteFilePath())); })
{
    flat().rounded(0).named(found->path).help(found->path);
    // Only as the file is found otherwise: its picture follows the scrolling around it, which a watch would follow too.
    onChange(
        this, found,
        [this](const Found& now) {
            delete m_picture;
            if (std::exchange(m_refused, false))
                show();
            // It takes its room before it is decoded, so that where it lies tells how near it is to sight. What was
            // let go keeps its room, so that the conversation doesn't move as it comes back; a file of no picture
            // shows nothing.
            setFixedSize(now.pixels.isEmpty() ? QSize(0, 0) : now.pixels.scaled(frame, Qt::KeepAspectRatio));
            m_picture = new NearPicture(this, now.shown, frame, now.modified, [this] {
                if (const QImage& image = m_picture->image(); !image.isNull())
                    setFixedSize(image.size().scaled(frame, Qt::KeepAspectRatio));
                else if (m_picture->refused())
                    hide();
                m_refused = m_picture->refused();
                update();
            });
        },
        Initially::call);
}

// Without smoothing, so that a small pixel picture stays sharp when enlarged.
void RelayPicture::paintEvent(QPaintEvent* event)
{
    QPainter(this).drawImage(rect(), m_picture->image());
    Clickable::paintEvent(event);
}

} // namespace lumvane
