#pragma once

#include "base/RecordHash.h"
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

    // Which of Lumvane's hook installations reports its sessions.
    enum class Hooks { none, claude, codex, antigravity };
    // Where and how its sessions' conversations are written down; OpenCode keeps them in its database.
    enum class Transcript { claude, codex, antigravity, grok, opencode };
    // Where the prompt's completions find its skills and commands: Claude Code's transcript and skills folders,
    // Codex's skills folders (named with "$"), or the commands that Antigravity gave over ACP.
    enum class SkillWords { claude, codex, antigravity };

    QString id; // also the name of its program
    QString title;
    QString runtime; // what the hosted workspace calls it
    QString installCommand;
    std::optional<QString> signInCommand = {};
    std::optional<QStringList> statusArguments = {};
    QString updateCommand;
    std::optional<QString> package = {}; // on npm
    std::optional<SignInCheck> check = {}; // for a tool without status arguments
    std::optional<QString> signInNote = {}; // for a tool signed in to from inside, what to do in its terminal

    // How its sessions differ once it runs.
    std::optional<QString> resume = {}; // the option or subcommand that continues a conversation, before its id
    Hooks hooks = Hooks::none;
    Transcript transcript = Transcript::claude;
    SkillWords skillWords = SkillWords::claude;
    bool approvals = false; // its hooks ask Lumvane before it runs a tool
    bool typingOnly = false; // it takes input only by typing into its terminal
    // An idle session is woken by a headless turn of ours, wherever it runs, whose final message is its answer; so a
    // message reaches it without the person typing it into its window.
    bool wokenByTurn = false;
    bool sideChats = false; // a question can be put to a copy of its conversation
    bool effort = false; // it takes an effort level

    bool operator==(const CodingAgent&) const = default;
    friend size_t qHash(const CodingAgent& agent, size_t seed = 0)
    {
        return RecordHash::of(std::tie(agent.id, agent.title, agent.runtime, agent.installCommand, agent.signInCommand,
                                       agent.statusArguments, agent.updateCommand, agent.package, agent.check,
                                       agent.signInNote, agent.resume, agent.hooks, agent.transcript, agent.skillWords,
                                       agent.approvals, agent.typingOnly, agent.wokenByTurn, agent.sideChats,
                                       agent.effort),
                              seed);
    }

    static const QList<CodingAgent>& all();
    static std::optional<CodingAgent> withID(const QString& id);
    // The row of a tool outside the catalog sets nothing apart: only its id and title.
    static CodingAgent of(const QString& id);
    static QString titleOf(const QString& id);
    // The id of the tool that the hosted workspace calls by this runtime ("claude_code" is "claude"); the runtime
    // itself for one outside the catalog.
    static QString idOfRuntime(const QString& runtime);
    static bool canStart(Status status) { return status == Status::installed || status == Status::ready; }

    // These four look at the disk or run the tool, for up to 10 s: call them through background().
    std::optional<QString> find(const Environment& environment) const;
    std::optional<QString> version(const Environment& environment) const;
    Status status(const Environment& environment) const;
    QString updateCommandIn(const Environment& environment) const; // Homebrew's own, where it installed the tool

    // Asks the npm registry: the build's, or else the one that the environment's npm is configured with. Cancelling
    // `token` ends the request.
    Task<std::optional<QString>> newestVersion(const Environment& environment, CancelToken token = {}) const;

    // Whether a tool's output says that the user is signed in; nothing when it doesn't tell. Reads the output as it
    // stands, colours included.
    static std::optional<bool> signedIn(const QString& output);

    // The first "1.2.3" in the text.
    static std::optional<QString> versionNumber(const QString& text);

    // The command followed by a marker with its exit status, which finished() reads from the terminal's screen.
    static QString reporting(const QString& command);
    static std::optional<int> finished(const QString& screen);

    // Whether the screen's last line waits for an answer or a password.
    static bool asking(const QString& screen);
};

} // namespace lumvane
