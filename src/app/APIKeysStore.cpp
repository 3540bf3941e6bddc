/*
 * Lists, selects, checks, adds and deletes API keys, which are known by their labels. The selected
 * label lives in the settings, not here. All work on the keyring goes through perform(), which
 * lets one operation run at a time and turns a failure into the message.
 */
#include "app/APIKeysStore.h"

#include "base/Settings.h"
#include "core/cloud/APIKeys.h"

namespace lumvane {

namespace APIKeys = cloud::APIKeys;

namespace {

// These two outlive the store, so that the selection follows the Keychain also when the window is closed meanwhile.
Task<> addAndSelect(QString label, QString value)
{
    // The selection changes only after the key is added, so a failed add leaves the earlier one.
    co_await APIKeys::add(label, value);
    settings().selectedAPIKeyLabel.setValue(label);
}

Task<> removeAndDeselect(QString label)
{
    co_await APIKeys::remove(label);
    // Compared after the wait, because select() works during an operation too and may have chosen
    // another key meanwhile.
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
    return !m_busy && !label.value().trimmed().isEmpty() && !value.value().isEmpty();
}

void APIKeysStore::load()
{
    perform(&APIKeysStore::loading);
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
    perform(&APIKeysStore::checking);
}

void APIKeysStore::removeSelected()
{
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
    // Set before the work begins, so that work ending at once still clears it last. Both endings
    // clear it, or later calls would all be ignored.
    m_busy = true;
    m_scope.run((this->*work)(), [this] { m_busy = false; },
                [this](const QString& failure) {
                    m_message = failure;
                    m_busy = false;
                });
}

Task<> APIKeysStore::loading()
{
    m_labels = co_await m_scope(APIKeys::labels());
    // A selection whose key is no longer in the keyring is dropped.
    if (!labels().contains(selected()))
        settings().selectedAPIKeyLabel.reset();
}

Task<> APIKeysStore::checking()
{
    // Only the success of the read matters; the key it yields is not kept.
    co_await m_scope(APIKeys::read(selected()));
    m_message = "Read the selected key from the keyring.";
}

Task<> APIKeysStore::removing()
{
    co_await m_scope(removeAndDeselect(selected()));
    co_await m_scope(loading());
    m_message = "Deleted from the keyring.";
}

Task<> APIKeysStore::saving()
{
    co_await m_scope(addAndSelect(label.value().trimmed(), value.value()));
    // The fields are emptied only once the key is stored, so a failed save leaves what was typed.
    value = QString();
    label = QString();
    m_labels = co_await m_scope(APIKeys::labels());
    m_message = "Saved to the keyring.";
}

} // namespace lumvane
