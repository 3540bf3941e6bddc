#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace lumvane {

class Nearness;

// The picture of a file as its widget draws it: decoded through the shared cache while the widget is near sight, one
// decode for all that show the same file at the same size, and let go while it is far from sight.
class NearPicture : public QObject {
public:
    // `shown` is the file that FilePreview found to show, as it was when `modified`; the picture is decoded at twice
    // `box` at most. `changed` is called as the picture comes and goes.
    NearPicture(QWidget* shower, const QString& shown, QSize box, const std::optional<QDateTime>& modified,
                std::function<void()> changed);

    // Null while none is at hand.
    const QImage& image() const { return m_picture; }
    // Whether the file gave no picture when it was last read.
    bool refused() const { return m_refused; }

private:
    void follow();

    QString m_shown;
    QSize m_box;
    QString m_key;
    std::function<void()> m_changed;
    Nearness* m_nearness;
    QObject* m_asking = nullptr;
    QImage m_picture;
    bool m_refused = false;
};

} // namespace lumvane
