#pragma once

#include <QPointer>

#include "ui/kit/Stack.h"

namespace lumvane {

// The base of the main window's pages: a header with the title, the actions and the Settings button, above the
// body and an optional bottom bar, with optional columns at their side.
class Page : public View {
public:
    static constexpr int headerHeight = 52;

    Page();

    // The title is also the window's while the page is shown.
    // Where the subtitle doesn't fit, `cutFirst`, a part of it such as a path, is cut in its middle before the rest.
    Page& title(const Value<QString>& title, const Value<QString>& subtitle = {}, const Value<QString>& cutFirst = {});
    Page& actions(std::initializer_list<Child> actions);
    Page& body(const Child& content);
    Page& bottomBar(const Child& bar);
    // Adds a column at the trailing side, usually a SideColumn.
    Page& side(const Child& column);

    // Takes the focus into the page that `window` shows, to its first control, unless it lies there already.
    static void enter(QWidget* window);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void nameWindow();

    Column m_titles{};
    Row m_actions{};
    Column m_body{};
    Column m_bottom{};
    Row m_sides{};
};

// A column that the user resizes by dragging the hairline at its inner edge. Its widths are those of its content,
// the hairline comes on top.
class SideColumn : public View {
public:
    // The side of its neighbour on which the column lies.
    enum class Edge { leading, trailing };

    SideColumn(const Child& content, const Binding<double>& width, int narrowest, int widest,
               Edge edge = Edge::trailing);
    ~SideColumn() override;

    QSize sizeHint() const override;

private:
    void placeHandle();

    Binding<double> m_width;
    Edge m_edge;
    QPointer<QWidget> m_handle;
    bool m_followsAncestors = false;
};

} // namespace lumvane
