#include "ui/relays/RelayPicture.h"

#include "base/Watch.h"
#include "platform/Links.h"

#include <QFileInfo>

namespace lumvane {

RelayPicture::RelayPicture(const Live<File>& file)
    : Clickable([path = file->path] { Links::open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())); })
{
    flat().rounded(0).named(file->path).help(file->path);
    watch(this, [this, file] {
        m_image = file->image;
        setFixedSize(m_image.size().scaled(frame, Qt::KeepAspectRatio));
        update();
    });
}

void RelayPicture::paintEvent(QPaintEvent* event)
{
    QPainter(this).drawImage(rect(), m_image);
    Clickable::paintEvent(event);
}

} // namespace lumvane
