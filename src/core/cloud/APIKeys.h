#pragma once

#include "base/Task.h"

#include <QStringList>

// The user's own API keys for coding agents, kept in the Keychain under labels that the user chooses.
namespace lumvane::cloud::APIKeys {

Task<QStringList> labels();

// Never overwrites: a label that is taken is a failure.
Task<> add(QString label, QString value);
Task<QByteArray> read(QString label);
Task<> remove(QString label);

// The environment variable in which an agent gets the key: the label if that is a variable's name, else the tool's own.
std::optional<QString> variable(const QString& label, const QString& tool);

} // namespace lumvane::cloud::APIKeys
