#include "ui/kit/FileChooser.h"

#include "base/Paths.h"
#include "ui/kit/Widgets.h"

#include <QFileDialog>

namespace lumvane::FileChooser {
namespace {

void open(QWidget* from, const Options& options, QFileDialog::FileMode mode, Chosen chosen)
{
    auto* dialog = new QFileDialog(from, options.title, options.startIn.isEmpty() ? Paths::home() : options.startIn);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(mode);
    dialog->setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    if (!options.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, Widgets::literalLabel(options.prompt));
    QObject::connect(dialog, &QFileDialog::fileSelected, from, std::move(chosen));
    dialog->open();
}

} // namespace

void folder(QWidget* from, const Options& options, Chosen chosen)
{
    open(from, options, QFileDialog::Directory, std::move(chosen));
}

void file(QWidget* from, const Options& options, Chosen chosen)
{
    open(from, options, QFileDialog::ExistingFile, std::move(chosen));
}

} // namespace lumvane::FileChooser
