#pragma once

#include "ui/kit/Stack.h"

#include <QPixmap>

namespace lumvane {

class Nearness;

// A file's picture in a rounded box of a fixed size. The picture is read on the loader's workers, shared with every
// other box that shows the same file at the same size, and let go while the box is far from sight.
class Thumbnail : public View {
public:
    // `shown` is the file that FilePreview found to show, as it was when `modified`; a file of no picture leaves the
    // box empty.
    Thumbnail(const QString& shown, QSize box, const std::optional<QDateTime>& modified);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QString m_shown;
    QSize m_box;
    QString m_key;
    Nearness* m_nearness;
    QObject* m_asking = nullptr;
    QImage m_picture;
    QPixmap m_fitted;
};

} // namespace lumvane
