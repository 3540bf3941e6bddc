/*
 * Builds the browser panel: a bar of controls, the store's failure, the web page, and the area
 * where the user writes a note on a picked part. The bar edits the store's address and asks the
 * store to go, reload or annotate, while titles and enabled states are read back from it. Back and
 * Forward go straight to the BrowserPage. Where WebEngine is unavailable, the reason takes the
 * page's place. A finished note leaves through the receiver given to the constructor.
 */
#include "ui/browser/BrowserPanel.h"

#include "ui/browser/BrowserPage.h"
#include "ui/kit/Kit.h"
#include "ui/web/WebEngine.h"
#include "ui/web/WebView.h"

namespace lumvane {
namespace {

// Room for an address such as "localhost:3000".
constexpr int narrowestAddress = 120;

// Annotate's title gives way to the address where the bar is narrow, and comes back once both fit.
void makeRoomFor(TextField& address, HeaderButton& annotate)
{
    // Shared by the button and the event handler, so that setting it in the handler shows or hides
    // the title.
    const Live<bool> titled(true);
    annotate.titled(titled);
    Widgets::onEvent(&address, [=, &address, &annotate, titledWidth = 0](QEvent* event) mutable {
        if (event->type() != QEvent::Resize)
            return false;
        // The title returns only if the address would still have its room afterwards, or the two
        // states would swap back and forth. With hints of 100 titled and 36 bare, hiding it at 119
        // widens the address to 183, and it comes back at 184, since 184 - 64 is 120.
        if (*titled && address.width() < narrowestAddress) {
            // Measured while the title still shows, since the hint is smaller once it is hidden.
            titledWidth = annotate.sizeHint().width();
            titled.set(false);
        } else if (!*titled && address.width() - (titledWidth - annotate.sizeHint().width()) >= narrowestAddress) {
            titled.set(true);
        }
        return false;
    });
}

} // namespace

BrowserPanel::BrowserPanel(BrowserStore& browser, PageNote::Receiver add)
    : m_browser(browser)
    , m_add(std::move(add))
{
    Column{
        bar(), make<Divider>(), Row{make<ErrorLine>(browser.failure)}.padding(Space::group), webPage(), noteArea(),
    }
        .spacing(0)
        .attachTo(this);
}

Child BrowserPanel::bar()
{
    BrowserStore& browser = m_browser;
    // Where no page can be shown, only closing is left to do.
    const bool works = !WebEngine::unavailable();
    // The page is looked up on the press and not while the bar is built, because BrowserPage::of
    // makes one if there is none.
    const auto step = [&browser](QWebEnginePage::WebAction action) {
        return [&browser, action] { BrowserPage::of(browser).triggerAction(action); };
    };
    TextField& address =
        make<TextField>("Address, or a port such as 3000", browser.address).onSubmit([&browser] { browser.go(); });
    address.enabledWhen(works);
    // A panel that opens with an address leaves the focus alone.
    if (works && browser.address.value().isEmpty())
        address.focused();

    const QString hint = "Click part of the page to write a note about it";
    HeaderButton& annotate = make<HeaderButton>("Annotate", HeaderIcon::pencil, [&browser] {
                                 browser.annotate(!browser.annotating());
                             }).help(hint);
    annotate.selected([&browser] { return browser.annotating(); });
    annotate.enabledWhen(works);
    annotate.setAccessibleDescription(hint);
    makeRoomFor(address, annotate);

    return Row{
        make<HeaderButton>("Back", HeaderIcon::back, step(QWebEnginePage::Back)).enabledWhen([&browser, works] {
            return works && browser.canGoBack;
        }),
        make<HeaderButton>("Forward", HeaderIcon::forward, step(QWebEnginePage::Forward))
            .enabledWhen([&browser, works] { return works && browser.canGoForward; }),
        make<HeaderButton>([&browser] { return browser.loading ? "Loading" : "Reload"; }, HeaderIcon::again,
                           [&browser] { browser.reload(); })
            .enabledWhen(works),
        address,
        annotate.rigid(),
        make<HeaderButton>("Close browser", HeaderIcon::close, [&browser] { browser.shown = false; }),
    }
        .spacing(Space::parts)
        .padding(Space::rows, Space::items);
}

Child BrowserPanel::webPage()
{
    if (const auto reason = WebEngine::unavailable())
        return Column{make<Text>(*reason, TextStyle::detail).muted().maxWidth(360)}
            .alignCenter()
            .alignMiddle()
            .padding(Space::columns)
            .fill();
    // The view belongs to this panel but the page is the store's, so a panel built later shows the
    // page that is already there.
    auto* view = new WebView(&BrowserPage::of(m_browser));
    // What shows before a page, or around one without a background of its own.
    onChange(
        view, Theme::isDark, [view](bool) { view->page()->setBackgroundColor(Theme::night.resolved()); },
        Initially::call);
    return view;
}

Child BrowserPanel::noteArea()
{
    const auto picked = [this] { return m_browser.picked(); };
    const auto isPicked = [=] { return picked().has_value(); };
    TextField* field = make<TextField>("What should change here?", m_note).onSubmit([this] { finishNote(); }).focused();
    // Picking a part moves the focus to the field, so the user can type at once, and dropping the
    // pick takes it away.
    onChange(field, picked, [field](const auto& now) { now ? field->setFocus() : field->clearFocus(); });

    return Column{
        make<Text>("Click part of the page to write a note about it.", TextStyle::detail).visibleWhen([=] {
            return !isPicked();
        }),
        make<Text>([=] { return picked().value_or(BrowserStore::Picked()).element; }, TextStyle::caption)
            .mono()
            .lines(1, Qt::ElideLeft),
        Row{field, make<Button>("Cancel", [this] { m_browser.dropPick(); }).rigid(),
            make<Button>("Add to chat", [this] { finishNote(); }).rigid().enabledWhen([this] { return hasNote(); })}
            .visibleWhen(isPicked),
    }
        .padding(Space::group)
        .fillWidth()
        .fillColor(Theme::bar)
        .visibleWhen([this] { return m_browser.annotating(); });
}

void BrowserPanel::finishNote()
{
    // Enter in the field comes here too, past the button that is disabled for a blank note.
    if (!hasNote())
        return;
    // Copied before the field is cleared, which would empty it. The words go on as typed, since
    // hasNote() trims only for its test.
    const QString note = *m_note;
    m_note.set({});
    m_browser.finish(note, m_add);
}

} // namespace lumvane
