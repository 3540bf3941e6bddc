#include "platform/PdfPages.h"

#include <QPainter>
#include <QPdfDocument>

namespace lumvane::PdfPages {

std::optional<QSize> firstPageSize(const QString& path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return std::nullopt;
    const QSize size = document.pagePointSize(0).toSize();
    return size.isEmpty() ? std::nullopt : std::optional(size);
}

QImage firstPage(const QString& path, QSize limit)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    const QSize size = document.pagePointSize(0).toSize().scaled(limit, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return {};
    QImage page = document.render(0, size);
    if (page.isNull())
        return {};
    QImage onWhite(page.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, page);
    return onWhite;
}

} // namespace lumvane::PdfPages
