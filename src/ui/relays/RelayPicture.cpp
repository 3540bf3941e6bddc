#include "ui/relays/RelayPicture.h"

#include "base/Watch.h"
#include "platform/Links.h"

#include <QFileInfo>

namespace lumvane {

RelayPicture::RelayPicture(const Live<File>& file)
    : Clickable([file] { Links::open(QUrl::fromLocalFile(QFileInfo(file->found.shown).absoluteFilePath())); })
{
    flat().rounded(0).named(file->found.path).help(file->found.path);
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
