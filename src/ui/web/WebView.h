#pragma once

#include <QWebEngineView>

#include <functional>

namespace lumvane {

// Shows a page in all the room it is given. Its context menu only edits and copies.
class WebView : public QWebEngineView {
public:
    // The page ends with the view only when it is the view's child.
    explicit WebView(QWebEnginePage* page);

    // Sees the user's own input before the page does, and nothing that a script fakes. True keeps it from the page.
    std::function<bool(QEvent*)> onInput;

    QSize sizeHint() const override { return {1, 1}; }

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace lumvane
