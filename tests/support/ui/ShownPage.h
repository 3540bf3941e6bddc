#pragma once

#include <QPoint>
#include <QVariant>

#include <optional>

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

    // Call this before an agent's page is shown: its document lies in a sandbox, and needs a script to answer for it.
    static void lookIntoAgentPages();

    bool exists() const;
    QWebEngineView* view() const;

    // These run among the site's own scripts.
    QVariant value(const QString& expression) const;
    [[nodiscard]] bool comesTrue(const QString& condition) const;

    // The middle of an element that has been drawn, in the view.
    QPoint middleOf(const QString& selector) const;
    void click(const QString& selector) const;

private:
    std::optional<QVariant> ask(const QString& script) const;

    QWidget* m_root;
};

} // namespace lumvane::test
