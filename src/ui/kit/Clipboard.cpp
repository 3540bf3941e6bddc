/*
 * Passes plain text to and from Qt's clipboard, and touches the separate mouse selection only
 * where the platform supports one.
 */
#include "ui/kit/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lumvane::Clipboard {

void copy(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString text()
{
    return QGuiApplication::clipboard()->text();
}

void offerSelection(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

QString selection()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Empty both without that support and when the selection holds no text.
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

} // namespace lumvane::Clipboard
