#include "ui/relays/RelayPicture.h"

#include "app/FilePreview.h"
#include "core/hooks/Relay.h"
#include "platform/Links.h"

#include <QFileInfo>

namespace lumvane {
namespace {

constexpr QSize frame(200, 200);

} // namespace

Task<QList<RelayPicture::File>> RelayPicture::load(Messages::Message message, std::optional<QString> cwd)
{
    return background([message, cwd] {
        QList<File> files;
        for (const QString& path : Relay::imagePaths(message.body, cwd, message.at)) {
            // No larger than a sharp screen can show it.
            if (const QImage image = FilePreview::picture(path, frame); !image.isNull())
                files.append({path, image});
        }
        return files;
    });
}

RelayPicture::RelayPicture(const File& file)
    : Clickable([path = file.path] { Links::open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())); })
    , m_image(file.image)
{
    setFixedSize(m_image.size().scaled(frame, Qt::KeepAspectRatio));
    flat().rounded(0).named(file.path).help(file.path);
}

void RelayPicture::paintEvent(QPaintEvent* event)
{
    QPainter(this).drawImage(rect(), m_image);
    Clickable::paintEvent(event);
}

} // namespace lumvane
