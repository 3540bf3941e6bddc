/*
 * Reads and changes the keyring one action at a time and keeps the selected label in the settings
 * in step with it. Loading, checking, removing and saving go through `perform`, which drops a
 * request while `m_busy` is set and puts a failure's text in `m_message`. Adding and removing are
 * done by free coroutines that report back through callbacks, which check the scope's token before
 * they touch the store.
 */
#include "app/tools/APIKeysStore.h"

#include "base/Settings.h"
#include "core/cloud/APIKeys.h"

namespace lumvane {

namespace APIKeys = cloud::APIKeys;

namespace {

// These outlive the store, so that the selection follows the keyring also when the window is closed meanwhile. The
// labels are read again before the selection changes; the store is told through `added` and `listed`.
Task<> addAndSelect(QString label, QString value, std::function<void()> added, std::function<void(QStringList)> listed)
{
    co_await APIKeys::add(label, value);
    // Runs before the labels are read, so that a failure there doesn't leave an already saved key
    // in the form. If the adding itself fails, the form and the selection stay as they were.
    added();
    listed(co_await APIKeys::labels());
    settings().selectedAPIKeyLabel.setValue(label);
}

Task<> removeAndDeselect(QString label, std::function<void(QStringList)> listed)
{
    co_await APIKeys::remove(label);
    listed(co_await APIKeys::labels());
    // `select` isn't held back by `m_busy`, so another key may have been chosen during the waits;
    // that choice is kept.
    if (settings().selectedAPIKeyLabel() == label)
        settings().selectedAPIKeyLabel.reset();
}

} // namespace

QString APIKeysStore::selected() const
{
    return settings().selectedAPIKeyLabel();
}

bool APIKeysStore::canSave() const
{
    return !label.value().trimmed().isEmpty() && !value.value().isEmpty();
}

void APIKeysStore::load()
{
    perform(&APIKeysStore::loading);
}

Task<QString> APIKeysStore::secret(QString label)
{
    co_return QString::fromUtf8(co_await APIKeys::read(label));
}

void APIKeysStore::select(const QString& chosen)
{
    if (chosen == selected())
        return;
    settings().selectedAPIKeyLabel.setValue(chosen);
    m_message = QString();
}

void APIKeysStore::checkSelected()
{
    if (canUseSelected())
        perform(&APIKeysStore::checking);
}

void APIKeysStore::removeSelected()
{
    if (canUseSelected())
        perform(&APIKeysStore::removing);
}

void APIKeysStore::save()
{
    if (canSave())
        perform(&APIKeysStore::saving);
}

void APIKeysStore::perform(Task<> (APIKeysStore::*work)())
{
    if (m_busy)
        return;
    m_busy = true;
    // Runs after success and failure alike, so that whoever waits for `loaded` goes on even when
    // the keyring couldn't be read.
    const auto done = [this, work] {
        m_busy = false;
        if (work == &APIKeysStore::loading)
            m_loaded.resolve();
    };
    m_scope.run((this->*work)(), done, [this, done](const QString& failure) {
        m_message = failure;
        done();
    });
}

Task<> APIKeysStore::loading()
{
    m_labels = co_await m_scope(APIKeys::labels());
    // Reached only when the labels were read: a failing keyring leaves the selection alone.
    if (!labels().contains(selected()))
        settings().selectedAPIKeyLabel.reset();
}

Task<> APIKeysStore::checking()
{
    // The key itself is dropped; what counts is that reading it doesn't throw.
    co_await m_scope(APIKeys::read(selected()));
    m_message = "Read the selected key from the keyring.";
}

Task<> APIKeysStore::removing()
{
    co_await m_scope(removeAndDeselect(selected(), listing()));
    m_message = "Deleted from the keyring.";
}

Task<> APIKeysStore::saving()
{
    const auto added = [this, alive = m_scope.token()] {
        if (!alive.cancelled()) {
            value = QString();
            label = QString();
        }
    };
    // The coroutine gets its own copies, so clearing the fields in `added` doesn't change the
    // label that is selected afterwards.
    co_await m_scope(addAndSelect(label.value().trimmed(), value.value(), added, listing()));
    m_message = "Saved to the keyring.";
}

std::function<void(QStringList)> APIKeysStore::listing()
{
    return [this, alive = m_scope.token()](const QStringList& labels) {
        if (!alive.cancelled())
            m_labels = labels;
    };
}

} // namespace lumvane
