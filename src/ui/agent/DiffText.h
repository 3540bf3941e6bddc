#pragma once

#include "ui/kit/Color.h"

#include <QPlainTextEdit>

namespace lumvane {

// A diff to read and copy from, its lines coloured by what they mean and never wrapped.
class DiffText : public QPlainTextEdit {
public:
    static constexpr int mostLines = 20'000;
    // Qt lays a line out whole each time it is painted, and a minified file is one line of megabytes.
    static constexpr int mostColumns = 5'000;

    explicit DiffText(const QString& text);

    static Color color(QStringView line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace lumvane
