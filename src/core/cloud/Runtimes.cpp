/*
 * Gives the name to show for a runtime's identifier: the rest of a custom one, the name in the
 * table, or else one made from the identifier itself.
 */
#include "core/cloud/Runtimes.h"

#include "base/Words.h"

namespace lumvane::cloud::Runtimes {

// The table is built at the first call and stays for the life of the program, so references into
// it remain valid.
const QHash<QString, QString>& names()
{
    static const QHash<QString, QString> table{
        {"claude_code", "Claude Code"},
        {"codex", "Codex"},
        {"vore_code", "Vore Code"},
        {"grok_build", "Grok Build"},
        {"instinct", "Instinct"},
        {"vore", "Vore"},
        {"cursor", "Cursor"},
        {"vscode", "VS Code"},
        {"gemini_cli", "Gemini CLI"},
        {"poke", "Poke"},
        {"grok", "Grok"},
        {"grok_bot", "Grok Bot"},
        {"openclaw", "OpenClaw"},
        {"hermes", "Hermes"},
        {"devin", "Devin"},
        {"claude_duet", "Claude"},
        {"dots", "Dots"},
        {"hark", "Hark"},
        {"opencode", "OpenCode"},
        {"town", "Coordinator"},
        {"other", "Other"},
    };
    return table;
}

QString label(const QString& runtime)
{
    constexpr QStringView custom = u"custom:";
    // "custom:my_bot" gives "my_bot", with its underscore and case untouched.
    if (runtime.startsWith(custom))
        return runtime.mid(custom.size());
    if (const auto known = names().find(runtime); known != names().end())
        return *known;
    // The replacement works in place, hence the copy of the constant argument.
    return Words::capitalized(QString(runtime).replace(u'_', u' '));
}

} // namespace lumvane::cloud::Runtimes
