#pragma once

#include <QString>

#include <functional>

class QWidget;

// The desktop's dialogs for choosing a path. `chosen` runs only when the user chose one and `from` still exists.
namespace lumvane::FileChooser {

struct Options {
    QString title;
    QString startIn = {};
    // The title of the button that chooses.
    QString prompt = {};
    // Runs once the dialog has closed, after `chosen` when a path was chosen, and also when none was.
    std::function<void()> closed = {};
};

using Chosen = std::function<void(const QString& path)>;

void folder(QWidget* from, const Options& options, Chosen chosen);
void folders(QWidget* from, const Options& options, std::function<void(const QStringList& paths)> chosen);
void file(QWidget* from, const Options& options, Chosen chosen);

} // namespace lumvane::FileChooser
