#pragma once

#include <QImage>

#include <optional>

// The first page of a PDF document, as the desktop's document reader sees it. Call on a worker.
namespace lumvane::PdfPages {

// In points, rounded; nothing for a file that isn't a readable PDF.
std::optional<QSize> firstPageSize(const QString& path);
// Drawn to fit `limit`, on white; null for a file that isn't a readable PDF.
QImage firstPage(const QString& path, QSize limit);

} // namespace lumvane::PdfPages
