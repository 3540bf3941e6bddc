/*
 * Gathers the program's preferences as members of one struct, each tying a key of the preferences
 * file to a type and a default. Constructing a member loads its stored value and registers it for
 * later reloads. Those callbacks keep the member's address, so the struct must neither move nor
 * end while the process runs. A renamed key leaves the value that users stored under the old one
 * in the file, but unread.
 */
#pragma once

#include "base/Appearance.h"
#include "base/Paths.h"
#include "base/Setting.h"

namespace lumvane {

// Every preference, with its key and default: `settings().appearance()`,
// `settings().appearance.setValue(Appearance::dark)`.
struct Settings {
    using OptionalText = std::optional<QString>;
    using OptionalDate = std::optional<QDateTime>;

    // A stored value that doesn't fit the member's type reads as the default, so a changed type
    // makes users' saved values appear reset.
    Setting<Appearance> appearance{"Appearance", Appearance::system};
    Setting<double> terminalFontSize{"TerminalFontSize", 13};
    Setting<QString> myLocalLook{"MyLocalLook", "other/0"};
    Setting<double> browserWidth{"BrowserWidth", 560};
    // Where no default is given, it is an empty value of the type: here no date, elsewhere an
    // empty text, list or map.
    Setting<OptionalDate> onboardingCompletedAt{"OnboardingCompletedAt"};
    Setting<QString> windowGeometry{"WindowGeometry"};
    Setting<bool> debugClicks{"DebugClicks", false};

    Setting<QString> newAgentTool{"NewAgentTool", "claude"};
    // The home folder is looked up once, as the struct is built, and reaches the file only when
    // the setting is set.
    Setting<QString> newAgentFolder{"NewAgentFolder", Paths::home()};
    Setting<bool> newAgentWorktree{"NewAgentWorktree", false};
    Setting<QString> newSessionMachine{"NewSessionMachine"};
    Setting<QString> effort{"Effort"};
    Setting<QString> selectedAPIKeyLabel{"selectedAPIKeyLabel"};
    Setting<QString> runSessionGoal{"RunSessionGoal"};
    Setting<QString> runSessionRuntime{"RunSessionRuntime"};
    Setting<OptionalText> runtimeSession{"RuntimeSession"};

    Setting<bool> answerPermissionPrompts{"AnswerPermissionPrompts", false};
    Setting<bool> wakeCodexForMessages{"WakeCodexForMessages", true};
    Setting<bool> suggestAnswers{"SuggestAnswers", true};
    Setting<QJsonObject> keepAwakePolicy{"KeepAwakePolicy"};

    Setting<QStringList> pinnedAgents{"PinnedAgents"}; // sorted
    Setting<QStringList> sidebarPins{"SidebarPins"};
    Setting<QMap<QString, bool>> sidebarFolds{"SidebarFolds"};
    Setting<int> sidebarRecent{"SidebarRecent", 0};
    Setting<double> sidebarWidth{"SidebarWidth", 270};

    Setting<QStringList> projects{"Projects"};
    Setting<QStringList> archivedProjects{"ArchivedProjects"};
    Setting<QStringList> archivedSessions{"ArchivedSessions"};
    // The optional tells three states apart: true, false and nothing stored yet.
    Setting<std::optional<bool>> readsHistory{"ReadsHistory"};
    Setting<QMap<QString, QString>> sessionNames{"SessionNames"};
    Setting<QStringList> worktreeRepositoryPaths{"WorktreeRepositoryPaths"};
    Setting<bool> cleanupDeletesBranches{"CleanupDeletesBranches", true};

    Setting<OptionalText> workspace{"Workspace"};
    Setting<OptionalText> supabaseURL{"LumvaneSupabaseURL"};
    Setting<OptionalText> siteURL{"LumvaneSiteURL"};
    Setting<OptionalText> publishableKey{"LumvanePublishableKey"};

    Setting<bool> updateAutomatically{"UpdateAutomatically", true};
    Setting<OptionalText> updateFeed{"LumvaneUpdateFeed"};
    Setting<bool> sendCrashReports{"SendCrashReports", true};
    Setting<QList<QMap<QString, QString>>> pendingCrashReports{"PendingCrashReports"};
    Setting<QString> crashReportsScannedUntil{"CrashReportsScannedUntil"}; // read once, by a start that finds no list
    Setting<QStringList> crashReportsSeen{"CrashReportsSeen"}; // names of the crash files looked at
};

// Main thread only: hand values to workers.
Settings& settings();

} // namespace lumvane
