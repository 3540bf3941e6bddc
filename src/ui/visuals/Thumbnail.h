#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Stack.h"

#include <QPixmap>

namespace lumvane {

// A file's picture in a rounded box, which shrinks in proportion when room is short.
class Thumbnail : public View {
public:
    // A file of no picture leaves the box empty.
    Thumbnail(const QString& path, QSize box);

    QSize sizeHint() const override { return m_box; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_box;
    QImage m_picture;
    QPixmap m_fitted;
    TaskScope m_scope;
};

} // namespace lumvane
