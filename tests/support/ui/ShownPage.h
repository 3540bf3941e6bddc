#pragma once

#include <QPoint>
#include <QVariant>

class QWebEngineView;
class QWidget;

namespace lumvane::test {

// The first web page inside a widget. It is waited for each time, since a view may be replaced.
class ShownPage {
public:
    explicit ShownPage(QWidget* root)
        : m_root(root)
    {
    }

    bool exists() const;
    QWebEngineView* view() const;

    // These run among the site's own scripts.
    QVariant value(const QString& expression) const;
    [[nodiscard]] bool comesTrue(const QString& condition) const;

    // The middle of an element that has been drawn, in the view.
    QPoint middleOf(const QString& selector) const;
    void click(const QString& selector) const;

private:
    QWidget* m_root;
};

} // namespace lumvane::test
