/*
 * Shows a page, lets `onInput` see input ahead of it, and replaces the engine's context menu with
 * a short one. Each child gets the event filter as it is added, and the filter then acts only for
 * the one that is the focus proxy at that moment.
 */
#include "ui/web/WebView.h"

#include "ui/kit/Mnemonics.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWebEngineContextMenuRequest>

namespace lumvane {

WebView::WebView(QWebEnginePage* page)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setPage(page);
}

// Input goes to the focus proxy, a child that the engine replaces as it likes.
void WebView::childEvent(QChildEvent* event)
{
    if (event->added())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool WebView::eventFilter(QObject* watched, QEvent* event)
{
    // With no `onInput` set, everything passes on to the page.
    return event->isInputEvent() && watched == focusProxy() && onInput && onInput(event);
}

void WebView::contextMenuEvent(QContextMenuEvent* event)
{
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    QList<QWebEnginePage::WebAction> offered;
    // An editable field offers its four actions even with nothing selected.
    if (request->isContentEditable())
        offered = {QWebEnginePage::Cut, QWebEnginePage::Copy, QWebEnginePage::Paste, QWebEnginePage::SelectAll};
    else if (!request->selectedText().isEmpty())
        offered = {QWebEnginePage::Copy};
    if (request->linkUrl().isValid())
        offered << QWebEnginePage::CopyLinkToClipboard;
    if (offered.isEmpty())
        return;

    auto* menu = new QMenu(this);
    // `popup` returns while the menu is still open, so the menu has to delete itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QWebEnginePage::WebAction action : offered)
        menu->addAction(pageAction(action));
    Mnemonics::assign(menu);
    menu->popup(event->globalPos());
}

} // namespace lumvane
