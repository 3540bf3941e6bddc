#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Stack.h"

#include <QPixmap>

namespace lumvane {

// A file's picture in a rounded box, which shrinks in proportion when room is short.
class Thumbnail : public View {
public:
    // `standIn` is shown when the file turns out to have no picture.
    Thumbnail(const QString& path, QSize box, const Child& standIn);

    QSize sizeHint() const override { return m_box; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize m_box;
    QWidget* m_standIn;
    QImage m_picture;
    QPixmap m_fitted;
    TaskScope m_scope;
};

} // namespace lumvane
