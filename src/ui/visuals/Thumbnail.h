#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Stack.h"

#include <QPixmap>

namespace lumvane {

// A file's picture in a rounded box of a fixed size. The picture is read on the loader's workers, and no longer once
// the box is gone.
class Thumbnail : public View {
public:
    // `shown` is the file that FilePreview found to show; a file of no picture leaves the box empty.
    Thumbnail(const QString& shown, QSize box);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QPixmap m_fitted;
    TaskScope m_scope;
};

} // namespace lumvane
