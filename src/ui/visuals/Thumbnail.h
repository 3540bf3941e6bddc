#pragma once

#include "ui/kit/Stack.h"

#include <QPixmap>

namespace lumvane {

class NearPicture;

// A file's picture in a rounded box of a fixed size, held only while the box is near sight.
class Thumbnail : public View {
public:
    // `shown` is the file that FilePreview found to show, as it was when `modified`; a file of no picture leaves the
    // box empty.
    Thumbnail(const QString& shown, QSize box, const std::optional<QDateTime>& modified);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NearPicture* m_picture;
    QPixmap m_fitted;
};

} // namespace lumvane
