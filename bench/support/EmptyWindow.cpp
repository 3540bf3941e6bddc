#include "ui/kit/Theme.h"

#include <QApplication>
#include <QWidget>

// What Lumvane's start is measured against: its libraries, and a window of its size in its sidebar's colour.
int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const QApplication application(argc, argv);
    QWidget window;
    window.setPalette({Qt::white, lumvane::Theme::bar.in(false)});
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
