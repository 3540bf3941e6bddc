#pragma once

#include "base/Environment.h"
#include "base/RecordHash.h"

#include <QStringList>

#include <functional>

namespace lumvane {

// How to tell that the user is signed in to a coding tool. An absent answer means that there is no telling.
struct SignInCheck {
    enum class Reader { loggedIn, grok, opencode, agy, vore };

    // Runs the tool with the arguments and returns all that it printed.
    using Run = std::function<QString(const QStringList& arguments)>;

    QStringList env = {}; // variables that hold an API key
    QStringList files = {}; // credentials, relative to the home folder
    std::optional<QStringList> arguments = {};
    Reader reader = Reader::loggedIn;

    std::optional<bool> signedIn(const Environment& environment, const QString& home, const Run& run) const;

    // Reads a tool's output, which may be coloured.
    static std::optional<bool> read(Reader reader, const QString& output);

    bool operator==(const SignInCheck&) const = default;
    friend size_t qHash(const SignInCheck& check, size_t seed = 0)
    {
        return RecordHash::of(std::tie(check.env, check.files, check.arguments, check.reader), seed);
    }
};

} // namespace lumvane
