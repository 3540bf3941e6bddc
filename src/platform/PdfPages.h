#pragma once

#include <QImage>

class QIODevice;

#include <optional>

// The first page of a PDF document, as the desktop's document reader sees it. Call on a worker.
namespace lumvane::PdfPages {

// Both read the document from a file opened for reading.
// In points, rounded; nothing for a file that isn't a readable PDF.
std::optional<QSize> firstPageSize(QIODevice& file);
// Drawn to fit `limit`, on white; null for a file that isn't a readable PDF.
QImage firstPage(QIODevice& file, QSize limit);

} // namespace lumvane::PdfPages
