#pragma once

#include "ui/kit/Stack.h"

#include <QAbstractScrollArea>
#include <QPointer>

namespace lumvane {

// Scrolls its content vertically, under a slim scroll bar that takes no room. It fills the room it is given, and
// keeps its place when list rows come or go above what is in sight.
class ScrollArea : public Widget<ScrollArea, QAbstractScrollArea> {
public:
    explicit ScrollArea(const Child& content);

    // Scrolls sideways instead, and is as tall as its content.
    ScrollArea& horizontal();
    // Is only as tall as its content, up to `maxHeight`.
    ScrollArea& hugsContent();
    ScrollArea& withoutBars();
    // Starts at the end, and stays there while the content grows unless the user scrolled up by `slack` or more.
    ScrollArea& followsEnd(int slack = 120);

    bool isAtEnd() const;
    // Also holds for content that is about to be laid out.
    void scrollToEnd();
    // The same, moving there in a short glide from where the user scrolled to, unless motion is reduced.
    void glideToEnd();
    // Scrolls as little as needed to show `widget`, or `part` of it.
    void reveal(const QWidget* widget, QRect part = {});
    // Calls `changed` whenever another part of the content may have come into sight.
    void onViewChanged(QObject* owner, Action changed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_hugs; }
    int heightForWidth(int width) const override;

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layOut();
    void moveContent();
    void chooseAnchor();
    int topOf(const QWidget* widget) const;

    View* m_content;
    bool m_horizontal = false;
    bool m_hugs = false;
    bool m_layingOut = false;
    std::optional<int> m_slack;
    bool m_following = false;
    QPointer<QWidget> m_anchor;
    int m_anchorTop = 0;
    QList<std::pair<QPointer<QObject>, Action>> m_observers;
};

// The usual body of a page: one scrolling column, at most `widest` wide and centred.
ScrollArea& readingColumn(Stack column, int widest = 680, int margin = 32);

} // namespace lumvane
