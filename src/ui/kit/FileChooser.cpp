/*
 * Sets up a QFileDialog and opens it without waiting, so the choice comes back later through a
 * signal. makeDialog() does the setup that the choosers share; its callers connect the callbacks
 * and only then open the dialog. The dialog deletes itself once closed, and `from` is both its
 * parent and the context of the connections, so no callback outlives it.
 */
#include "ui/kit/FileChooser.h"

#include "base/Paths.h"
#include "ui/kit/Widgets.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace lumvane::FileChooser {
namespace {

constexpr QSize roomy(800, 480);

QFileDialog* makeDialog(QWidget* from, const Options& options, QFileDialog::FileMode mode)
{
    auto* dialog = new QFileDialog(from, options.title, options.startIn.isEmpty() ? Paths::home() : options.startIn);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog opens too narrow for its columns, and cuts the dates off.
    dialog->resize(dialog->sizeHint().expandedTo(roomy));
    // This finds nothing where Qt has not built its own views, hence the check.
    if (auto* details = dialog->findChild<QTreeView*>("treeView"))
        details->header()->setStretchLastSection(true);
    dialog->setFileMode(mode);
    dialog->setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    if (!options.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, Widgets::literalLabel(options.prompt));
    return dialog;
}

void open(QWidget* from, const Options& options, QFileDialog::FileMode mode, Chosen chosen)
{
    QFileDialog* dialog = makeDialog(from, options, mode);
    QObject::connect(dialog, &QFileDialog::fileSelected, from, std::move(chosen));
    // open() returns at once and `options` may be gone when the dialog finishes, so the lambda
    // keeps its own copy of the callback.
    if (options.closed)
        QObject::connect(dialog, &QDialog::finished, from, [closed = options.closed](int) { closed(); });
    dialog->open();
}

} // namespace

void folder(QWidget* from, const Options& options, Chosen chosen)
{
    open(from, options, QFileDialog::Directory, std::move(chosen));
}

// Qt has no mode for several folders. Its own dialog gives them once its views allow it; a desktop's gives one.
void folders(QWidget* from, const Options& options, std::function<void(const QStringList&)> chosen)
{
    QFileDialog* dialog = makeDialog(from, options, QFileDialog::Directory);
    QObject::connect(dialog, &QFileDialog::filesSelected, from, std::move(chosen));
    dialog->open();
    // setFileMode() puts Qt's views back to single selection, so this has to come after
    // makeDialog().
    for (const char* name : {"listView", "treeView"}) {
        if (auto* view = dialog->findChild<QAbstractItemView*>(name))
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
}

void file(QWidget* from, const Options& options, Chosen chosen)
{
    open(from, options, QFileDialog::ExistingFile, std::move(chosen));
}

} // namespace lumvane::FileChooser
