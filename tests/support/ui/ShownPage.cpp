#include "support/ui/ShownPage.h"

#include "support/Wait.h"
#include "ui/kit/Widgets.h"

#include <QTest>
#include <QWebEngineView>

namespace lumvane::test {

bool ShownPage::exists() const
{
    return !Widgets::descendants<QWebEngineView>(m_root).isEmpty();
}

QWebEngineView* ShownPage::view() const
{
    if (!waitUntil([this] { return exists(); }))
        throw std::runtime_error("No web page came.");
    return Widgets::descendants<QWebEngineView>(m_root).first();
}

QVariant ShownPage::value(const QString& expression) const
{
    const auto answer = std::make_shared<std::optional<QVariant>>();
    // A document that is being replaced never answers.
    for (int attempt = 0; attempt < 10; ++attempt) {
        view()->page()->runJavaScript(expression, [answer](const QVariant& value) { *answer = value; });
        if (waitUntil([&] { return answer->has_value(); }, 3s))
            return **answer;
    }
    throw std::runtime_error("The web page does not answer.");
}

bool ShownPage::comesTrue(const QString& condition) const
{
    return waitUntil([&] { return value("Boolean(" + condition + ")").toBool(); });
}

QPoint ShownPage::middleOf(const QString& selector) const
{
    const QString element = "document.querySelector(`" + selector + "`)";
    if (!comesTrue(element))
        throw std::runtime_error("The web page has no " + selector.toStdString());
    // The engine drops input until its first frame is out.
    value("drawn = false; requestAnimationFrame(() => requestAnimationFrame(() => drawn = true))");
    if (!comesTrue("drawn"))
        throw std::runtime_error("The web page is not drawn.");
    const QVariantMap box = value(element + ".getBoundingClientRect().toJSON()").toMap();
    return QRect(box["x"].toInt(), box["y"].toInt(), box["width"].toInt(), box["height"].toInt()).center();
}

void ShownPage::click(const QString& selector) const
{
    const QPoint middle = middleOf(selector);
    QTest::mouseClick(view()->focusProxy(), Qt::LeftButton, {}, middle);
}

} // namespace lumvane::test
