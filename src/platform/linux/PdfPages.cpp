#include "platform/PdfPages.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfDocument>

namespace lumvane::PdfPages {
namespace {

constexpr qint64 headerReach = 1024;

// Qt's reader keeps what it took for a file that it fails to load, so only a file that says it is a PDF within its
// first kilobyte, as readers allow, is handed to it.
bool saysItIsPDF(QIODevice& file)
{
    return file.peek(headerReach).contains("%PDF-");
}

// A device that can seek and is read to its end is loaded at once.
bool loaded(QPdfDocument& document, QIODevice& file)
{
    document.load(&file);
    return document.status() == QPdfDocument::Status::Ready && document.error() == QPdfDocument::Error::None
        && document.pageCount() > 0;
}

} // namespace

std::optional<QSize> firstPageSize(QIODevice& file)
{
    if (!saysItIsPDF(file))
        return std::nullopt;
    QPdfDocument document;
    if (!loaded(document, file))
        return std::nullopt;
    const QSize size = document.pagePointSize(0).toSize();
    return size.isEmpty() ? std::nullopt : std::optional(size);
}

QImage firstPage(QIODevice& file, QSize limit)
{
    if (!saysItIsPDF(file))
        return {};
    QPdfDocument document;
    if (!loaded(document, file))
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
