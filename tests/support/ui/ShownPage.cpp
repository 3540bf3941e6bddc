/*
 * Asks questions of a web page shown below a root widget, by running scripts in it and waiting for
 * their results. value() is the base of the rest: comesTrue() polls it, middleOf() uses both to
 * find an element, and click() sends a mouse click there. Pages of PageServer's profile are asked
 * through their first frame by messages, which needs the script that lookIntoAgentPages() installs
 * before such a page is created.
 */
#include "support/ui/ShownPage.h"

#include "base/Json.h"
#include "support/Wait.h"
#include "ui/kit/Widgets.h"
#include "ui/visuals/PageServer.h"

#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace lumvane::test {

void ShownPage::lookIntoAgentPages()
{
    // The profile is shared, so a second insert would run the script twice in each document.
    static bool done = false;
    if (std::exchange(done, true))
        return;
    QWebEngineScript script;
    // A message with code is evaluated and its value posted back; one without code is such an
    // answer and is stored. The array around the value tells an answer of null from no answer yet.
    script.setSourceCode(R"js(window.answers = {};
        addEventListener("message", ({ data: { id, code, value }, source }) => {
            if (code) {
                try { value = (0, eval)(code) } catch {}
                source.postMessage({ id, value }, "*");
            } else if (id) answers[id] = [value ?? null];
        }))js");
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The framed page needs the script as well, since it does the evaluating.
    script.setRunsOnSubFrames(true);
    PageServer::shared().profile()->scripts()->insert(script);
}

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

// A document that is being replaced never answers.
std::optional<QVariant> ShownPage::ask(const QString& script) const
{
    // Shared with the callback, which may still run after the wait has given up and this function
    // has returned.
    const auto answer = std::make_shared<std::optional<QVariant>>();
    view()->page()->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    return waitUntil([&] { return answer->has_value(); }, 3s) ? *answer : std::nullopt;
}

QVariant ShownPage::value(const QString& expression) const
{
    static int questions = 0;
    // The list around the result makes an answer of null count as an answer, since the loop below
    // waits for a list that is not empty.
    QString script = "[(0, eval)(%1) ?? null]";
    if (view()->page()->profile() == PageServer::shared().profile()) {
        // The first ask posts the question and yields nothing; a later one finds the answer under
        // its number. Until then each ask posts again, so an expression may run more than once. ID
        // is replaced before the expression goes in, so the same letters in the expression stay.
        script = QString("window.answers?.[ID] ?? frames[0]?.postMessage({ id: ID, code: %1 }, '*')")
                     .replace("ID", QString::number(++questions));
    }
    script = script.arg(QString::fromUtf8(Json::compact(expression)));
    QVariantList answer;
    if (!waitUntil([&] { return !(answer = ask(script).value_or(QVariant()).toList()).isEmpty(); }))
        throw std::runtime_error("The web page does not answer " + expression.toStdString());
    return answer.first();
}

bool ShownPage::comesTrue(const QString& condition) const
{
    // Boolean() turns an element, which could not be sent back as a value, into true.
    return waitUntil([&] { return value("Boolean(" + condition + ")").toBool(); });
}

QPoint ShownPage::middleOf(const QString& selector) const
{
    // Backticks let the selector contain both kinds of quotes.
    const QString element = "document.querySelector(`" + selector + "`)";
    if (!comesTrue(element))
        throw std::runtime_error("The web page has no " + selector.toStdString());
    // The engine drops input until its first frame is out.
    value("drawn = false; requestAnimationFrame(() => requestAnimationFrame(() => drawn = true))");
    if (!comesTrue("drawn"))
        throw std::runtime_error("The web page is not drawn.");
    const QVariantMap box = value(element + ".getBoundingClientRect().toJSON()").toMap();
    // A box at 10, 20 of 100 by 40 gives 59, 39, since QRect counts its last pixel as inside.
    return QRect(box["x"].toInt(), box["y"].toInt(), box["width"].toInt(), box["height"].toInt()).center();
}

void ShownPage::click(const QString& selector) const
{
    const QPoint middle = middleOf(selector);
    // The view's focus proxy is the inner widget that takes the input for the page.
    QTest::mouseClick(view()->focusProxy(), Qt::LeftButton, {}, middle);
}

} // namespace lumvane::test
