#pragma once

#include "base/Task.h"
#include "core/setup/SignInCheck.h"

namespace lumvane {

// A coding tool that can be installed, signed in to, checked and updated. Its commands are typed into a terminal.
struct CodingAgent {
    enum class Status {
        missing,
        signIn,
        installed, // and there is no telling whether the user is signed in
        ready,
    };

    QString id; // also the name of its program
    QString title;
    QString runtime; // what the hosted workspace calls it
    QString installCommand;
    std::optional<QString> signInCommand = {};
    std::optional<QStringList> statusArguments = {};
    QString updateCommand;
    std::optional<QString> package = {}; // on npm
    std::optional<SignInCheck> check = {}; // for a tool without status arguments

    bool operator==(const CodingAgent&) const = default;

    static const QList<CodingAgent>& all();
    static std::optional<CodingAgent> withID(const QString& id);
    static QString titleOf(const QString& id);
    static bool canStart(Status status) { return status == Status::installed || status == Status::ready; }

    // These four look at the disk or run the tool, for up to 10 s: call them through background().
    std::optional<QString> find(const Environment& environment) const;
    std::optional<QString> version(const Environment& environment) const;
    Status status(const Environment& environment) const;
    QString updateCommandIn(const Environment& environment) const; // Homebrew's own, where it installed the tool

    // Asks the npm registry: the build's, or else the one that the environment's npm is configured with. Cancelling
    // `token` ends the request.
    Task<std::optional<QString>> newestVersion(const Environment& environment, CancelToken token = {}) const;

    // The first "1.2.3" in the text.
    static std::optional<QString> versionNumber(const QString& text);

    // The command followed by a marker with its exit status, which finished() reads from the terminal's screen.
    static QString reporting(const QString& command);
    static std::optional<int> finished(const QString& screen);

    // Whether the screen's last line waits for an answer or a password.
    static bool asking(const QString& screen);
};

} // namespace lumvane
