#pragma once

#include "ui/web/WebView.h"

#include <QDeadlineTimer>

class QJsonObject;

namespace lumvane {

// One document of an agent's, which never navigates away. Its prompts and links count only just after the user has
// clicked in it: after the view had the click, or after the page did, which may be much later on a busy computer.
class PageView : public WebView {
public:
    struct Heard {
        std::function<void(double)> height;
        std::function<void(const QString&)> prompt;
        std::function<void()> failed;
    };

    // A page that doesn't scroll leaves the wheel to what is around it.
    enum class Scrolls { no, yes };

    PageView(const QString& document, Scrolls scrolls, Heard heard);

    // A frozen page runs no script and draws nothing until it is thawed.
    void setFrozen(bool frozen);
    // The process that runs the page's scripts, once it has one.
    std::optional<qint64> process() const;

private:
    void receive(const QJsonObject& message);
    void open(const QUrl& link);

    Heard m_heard;
    QString m_releaseToken; // with which the application's scripts in the page tell of the user's releases
    QDeadlineTimer m_click;
    bool m_openedLink = false;
};

} // namespace lumvane
