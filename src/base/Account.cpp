/*
 * Looks up the password entry of the real user id and copies it into Qt strings, or gives an empty
 * account when there is none.
 */
#include "base/Account.h"

#include <QFile>

#include <array>
#include <pwd.h>
#include <unistd.h>

namespace lumvane {

Account Account::current()
{
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (!found)
        return {};
    // The entry's pointers lead into the local buffer, so the text is copied before returning. Of
    // the comma-separated details only the first is kept: "Full Name,Room 4" gives "Full Name".
    return {QString::fromLocal8Bit(found->pw_name), QString::fromLocal8Bit(found->pw_gecos).section(u',', 0, 0),
            QString::fromLocal8Bit(found->pw_shell), QFile::decodeName(found->pw_dir)};
}

} // namespace lumvane
