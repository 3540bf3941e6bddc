/*
 * Drives the browser panel's page and turns an element picked on it into a note with a screenshot.
 * go() and reload() load the address, the page answers through didCommit(), didFinish() and
 * didFail(), and annotate() switches the script in the page on and off. While it is on, heard()
 * stores the latest pick, which finish() consumes: it takes a snapshot, drops the pick and saves
 * the picture in the background.
 */
#include "app/pages/BrowserStore.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "core/conversation/BrowserAddress.h"
#include "core/conversation/Draft.h"

#include <QBuffer>
#include <QImage>

namespace lumvane {
namespace {

constexpr int daysKept = 7;

void removeOldScreenshots(const QString& folder, const QDateTime& now)
{
    for (const QString& name : Files::list(folder)) {
        const QString path = Paths::join(folder, name);
        // A file whose time can't be read counts as new and is kept.
        if (Paths::extension(name) == u"png" && Files::modified(path).value_or(now) < now.addDays(-daysKept))
            Files::remove(path);
    }
}

QString save(const QImage& screenshot)
{
    QBuffer png;
    if (!screenshot.save(&png, "PNG"))
        throw Failure("The page gave no picture.");
    const QString folder = LumvaneHome::path("annotations");
    const QDateTime now = Dates::now();
    Files::makeFolder(folder, 0700);
    removeOldScreenshots(folder, now);
    const QString path = Paths::join(folder, QString::number(now.toMSecsSinceEpoch()) + ".png");
    Files::write(path, png.data());
    return path;
}

} // namespace

void BrowserStore::go()
{
    if (!page)
        return;
    const std::optional<QUrl> url = BrowserAddress::url(address);
    if (!url) {
        failure = "Enter a web address, or a port on this computer such as 3000.";
        return;
    }
    failure = std::nullopt;
    page->visit(*url);
}

void BrowserStore::reload()
{
    if (!page)
        return;
    // With no document, or after a failure, there is nothing to refresh, so the address is tried
    // afresh.
    if (page->location().isEmpty() || failure.value())
        go();
    else
        page->refresh();
}

void BrowserStore::annotate(bool on)
{
    m_annotating = on;
    if (!on)
        m_picked = std::nullopt;
    tellScript(on ? "start" : "stop");
}

void BrowserStore::dropPick()
{
    m_picked = std::nullopt;
    tellScript("clear");
}

Task<std::optional<PageNote>> BrowserStore::finish(QString note)
{
    const std::optional<Picked> pick = picked();
    if (!pick || !page)
        co_return std::optional<PageNote>();
    // The snapshot comes first, as dropPick() tells the script to clear; `pick` is a copy and
    // outlives the drop.
    const QImage screenshot = page->snapshot();
    dropPick();

    PageNote result;
    result.text = std::bind_front(Draft::annotation, note, pick->page, pick->element, pick->text);
    result.picture = co_await m_scope(attempt(background([screenshot] { return save(screenshot); })));
    co_return std::optional(result);
}

void BrowserStore::finish(QString note, PageNote::Receiver add)
{
    m_scope.run(finish(std::move(note)), [add = std::move(add)](const std::optional<PageNote>& finished) {
        if (finished)
            add(*finished);
    });
}

void BrowserStore::didCommit()
{
    m_blank = false;
    failure = std::nullopt;
    m_picked = std::nullopt;
}

void BrowserStore::didFinish()
{
    // A new document starts without the script's earlier state, so annotating has to be switched
    // on again.
    if (annotating())
        tellScript("start");
}

void BrowserStore::didFail(const QString& sentence)
{
    // The page that was shown stays, and so does what was picked on it.
    m_blank = true;
    failure = sentence;
}

void BrowserStore::heard(const QJsonObject& message)
{
    const std::optional<QString> element = Json::string(message["element"]);
    // One value that is no string discards the whole message; a missing "text" merely gives an
    // empty one.
    const bool allTexts =
        std::all_of(message.begin(), message.end(), [](const QJsonValue& value) { return value.isString(); });
    if (annotating() && element && allTexts)
        m_picked = Picked{page->location().toString(QUrl::FullyEncoded), *element, message["text"].toString()};
}

void BrowserStore::tellScript(const QString& function)
{
    // The first operand makes this do nothing in a document where the script isn't there.
    if (page)
        page->evaluate("window.lumvaneAnnotate && lumvaneAnnotate." + function + "()");
}

} // namespace lumvane
