/*
 * Lists the agents that can be added to a workspace, and derives a button's words and a free name
 * from an entry. Which optional fields an entry fills decides how it is offered.
 */
#include "core/cloud/ConnectApp.h"

#include "base/Strings.h"

namespace lumvane::cloud {

// The list is built at the first call and shared by all later ones. Entries are filled by
// position, so they must follow the order of the struct's fields. Those that stop after the detail
// keep the default group, more, and have no tool or address.
const QList<ConnectApp>& ConnectApp::all()
{
    using enum Group;
    constexpr auto startsHere = "Starts on this computer with the setup prompt typed in.";
    constexpr auto newChat = "Opens a new chat for the setup prompt.";
    constexpr auto pairs = "Pairs its own computer. You approve the code it shows.";
    // clang-format off
    static const QList<ConnectApp> catalog{
        {"claude-code", "claude_code", "Claude Code", startsHere, here, "claude"},
        {"codex", "codex", "Codex", startsHere, here, "codex"},
        {"claude", "claude_code", "Claude", "Opens a new chat with the setup prompt filled in.", apps,
            {}, "claude://claude.ai/new?q=%@", "https://claude.ai/new?q=%@", "https://claude.ai/new"},
        {"chatgpt", "codex", "ChatGPT", newChat, apps, {}, {}, "https://chatgpt.com/?q=%@", "https://chatgpt.com/"},
        {"cursor", "cursor", "Cursor", "Opens Cursor's chat with the setup prompt filled in.", apps,
            {}, "cursor://anysphere.cursor-deeplink/prompt?text=%@", {}, "https://cursor.com/"},
        {"vscode", "vscode", "VS Code", "Opens VS Code. Paste the prompt into its agent chat.", apps,
            {}, {}, {}, "vscode://"},
        {"grok", "grok", "Grok", newChat, apps, {}, {}, "https://grok.com/?q=%@", "https://grok.com/"},
        {"vore", "vore", "Vore", pairs},
        {"instinct", "instinct", "Instinct", pairs},
        {"hermes", "hermes", "Hermes Agent", pairs},
        {"openclaw", "openclaw", "OpenClaw", pairs},
        {"grok-bot", "grok_bot", "Grok Bot", pairs},
        {"dots", "dots", "Dot", pairs},
        {"poke", "poke", "Poke", "Paste the setup prompt into a message to it."},
        {"devin", "devin", "Devin Desktop", "Paste the setup prompt into a session."},
        {"other", "other", "Any HTTP agent", pairs},
    };
    // clang-format on
    return catalog;
}

QString ConnectApp::action() const
{
    // The order matters: a tool to start wins over anything to open, and copying is left for
    // entries with neither. Codex gives "Start Codex", Cursor "Open Cursor" and Poke "Copy
    // prompt".
    if (tool)
        return "Start " + title;
    if (appPrefill || webPrefill || home)
        return "Open " + title;
    return "Copy prompt";
}

QString ConnectApp::agentName(const QStringList& taken) const
{
    constexpr int longestName = 40;
    // Names are compared in lower case, so "codex" also takes "Codex".
    QSet<QString> lowered;
    for (const QString& name : taken)
        lowered.insert(name.toLower());
    QString name = title;
    // Counting starts at 2, as the bare title stands for the first. With "codex" and "Codex 2"
    // taken, the result is "Codex 3".
    for (int number = 2; lowered.contains(name.toLower()); ++number)
        name = title + ' ' + QString::number(number);
    return Strings::prefix(name, longestName);
}

} // namespace lumvane::cloud
