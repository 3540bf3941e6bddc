#pragma once

#include <QString>

namespace lumvane {

// The user's entry in the password file.
struct Account {
    QString name;
    QString fullName; // may be empty
    QString shell;

    static Account current();
};

} // namespace lumvane
