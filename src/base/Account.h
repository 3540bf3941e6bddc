#pragma once

#include <QString>

namespace lumvane {

// The user's entry in the password file.
struct Account {
    QString name;
    QString fullName; // may be empty
    QString shell;
    QString home; // which ssh goes by, whatever $HOME says

    static Account current();
};

} // namespace lumvane
