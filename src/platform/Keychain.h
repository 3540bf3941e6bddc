#pragma once

#include "base/Task.h"

#include <QStringList>

// The desktop's store of secrets; an item is named by a service and an account. Any call may wait for the user to
// unlock the store, and fails when there is none. Calls take effect in the order in which they are made.
namespace lumvane::Keychain {

Task<QStringList> accounts(QString service);
Task<std::optional<QByteArray>> load(QString service, QString account);
Task<> save(QString service, QString account, QByteArray data);

// False, and nothing changes, when there is such an item already.
Task<bool> add(QString service, QString account, QByteArray data);

// A missing item is no failure.
Task<> remove(QString service, QString account);

// Waits for the calls under way, whose tasks then resume with the next posted events. For the end of a test.
void finishWork();

} // namespace lumvane::Keychain
