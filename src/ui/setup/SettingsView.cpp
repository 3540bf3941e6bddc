/*
 * Builds the Settings form as one scrolling column of sections, each made by a free function from
 * the stores in Needs. Controls are tied to their data by bindings, pairs of a reader and a
 * writer, so a switch shows what the store or setting says and a press goes straight there, with
 * no button to save. Work that takes time is handed to UserActions or launched and isn't waited
 * for. The sprite and account sections are built again when the user signs in or out.
 */
#include "ui/setup/SettingsView.h"

#include "app/approvals/ApprovalStore.h"
#include "app/cloud/RemoteSessions.h"
#include "app/computer/KeepAwake.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "core/update/Updater.h"
#include "ui/art/LocalKinn.h"
#include "ui/art/LocalLook.h"
#include "ui/art/MySprite.h"
#include "ui/conversation/CodexHooksSheet.h"
#include "ui/kit/Kit.h"
#include "ui/setup/GitSetupRow.h"
#include "ui/sidebar/SignInButton.h"
#include "ui/start/Effort.h"

#include <QPointer>

namespace lumvane {
namespace {

using AwakeMode = KeepAwakePolicy::Mode;

// Ten tiles of 40 and nine gaps of 6 take 454 of this width. Of the 46 left, each side gets 23,
// which the form's margin and the card's padding share, so these numbers have to change together.
constexpr int formWidth = 500;
constexpr int tileSide = 40;
constexpr int tileGap = 6;
constexpr int tilesInARow = 10;
// The margin at the sides leaves a card room inside for a full row of sprites.
constexpr int formMargin = (formWidth - tilesInARow * tileSide - (tilesInARow - 1) * tileGap) / 2 - formCardPadding;

View& row(const Value<QString>& title, const Value<QString>& caption, const Child& control = {})
{
    // The caption is read here once, while the row is built, to choose the padding. One that is
    // empty now and gets text later still shows, but without the extra space.
    return make<BandRow>(title, caption, control).padding(0, caption().isEmpty() ? 0 : Space::beside);
}

View& toggleRow(const QString& title, const Value<QString>& caption, const Binding<bool>& on,
                const Value<bool>& enabled = true)
{
    return row(title, caption, make<Toggle>(title, on).enabledWhen(enabled));
}

template <class T>
View& pickerRow(const QString& title, const Value<QString>& caption, const Binding<T>& chosen,
                const Options<T>& options)
{
    return row(title, caption, make<Picker<T>>(title, chosen, options));
}

Child appearance()
{
    Setting<double>& size = settings().terminalFontSize;
    return formSection(
        "Appearance",
        {
            pickerRow<Appearance>(
                "Theme", "", settings().appearance,
                {{Appearance::system, "Match system"}, {Appearance::light, "Light"}, {Appearance::dark, "Dark"}}),
            row([&size] { return "Terminal text size: " + QString::number(std::trunc(size())); }, "",
                make<Stepper>("Terminal text size", size, 9, 28)),
        });
}

Child takeSessionsRow(const SettingsView::Needs& needs)
{
    RemoteSessions& remote = needs.remote;
    // Binds the runtime itself and not the Needs it came from, because this function is called
    // long after the constructor's argument may be gone.
    const auto status = [&runtime = needs.runtime]() -> QString {
        if (runtime.takesSessions())
            return "This computer is taking sessions.";
        return runtime.backgroundUpSkip().value_or("This computer isn't taking sessions.");
    };
    // The remote store keeps the setting as "off", so the switch shows the opposite. It stays
    // disabled until the store's check has found a command line tool.
    return toggleRow("Take sessions from your workspace", status,
                     {[&remote] { return !remote.check().off; }, [&remote](bool on) { remote.setTakeSessions(on); }},
                     [&remote] { return remote.check().cli.has_value(); });
}

// Codex runs a new hook only once the user has trusted it. It asks over Settings, where the user turned this on.
Task<> answerPrompts(SettingsView::Needs needs, bool on, QPointer<QWidget> from)
{
    // The parameters are taken by value because a coroutine goes on after its caller has returned,
    // and a reference to a temporary would then dangle. Copying Needs copies references, so the
    // stores and the onRaise function must outlive this task.
    co_await needs.approvals.setEnabled(on);
    // Trust is a question just when the answering is turned on and Codex is there to run the hook.
    if (!on || !needs.local.codexInstalled())
        co_return;
    // The pending hooks are read after this check has finished, so they reflect the present state.
    co_await needs.local.checkCodexHooks();
    if (needs.local.codexPending().isEmpty())
        co_return;
    // The pointer turns null by itself when its widget is deleted, which can happen during the
    // waits above. It is therefore tested here and not at the start.
    if (from) {
        make<CodexHooksSheet>(needs.local, needs.actions).open(from);
        co_return;
    }
    // Settings was closed meanwhile: the sheet opens in the main window, which comes forward.
    needs.navigation.showCodexApproval = true;
    // May be an empty function, and calling one of those throws.
    if (needs.onRaise)
        needs.onRaise();
}

Child sessions(const SettingsView::Needs& needs, const Action& openComputerTools)
{
    // The switch's function needs the row it belongs to, as the place to open the sheet from, but
    // that row exists only once toggleRow has returned. This shared slot is filled just after and
    // read at the press. It holds a QPointer, so it neither owns the row nor keeps it alive.
    const auto answeringRow = std::make_shared<QPointer<QWidget>>();
    View& answering =
        toggleRow("Answer permission prompts in Lumvane",
                  "When Claude Code or Codex asks to run a command or change a file, Allow and Deny show here and in "
                  "a notification, for sessions anywhere on this computer. With Lumvane closed, they ask as usual. "
                  "Antigravity asks in its own window.",
                  {[needs] { return needs.approvals.enabled(); },
                   [needs, answeringRow](bool on) { needs.actions.attempt(answerPrompts(needs, on, *answeringRow)); }});
    *answeringRow = &answering;
    LocalSessionStore& local = needs.local;
    // The option stores the level itself and shows its title, so the setting doesn't depend on the
    // wording.
    const auto efforts = Lists::mapped(
        Effort::levels(), [](const QString& level) { return Option<QString>{level, Effort::title(level)}; });
    return formSection(
        "Sessions",
        {
            pickerRow<QString>(
                "Effort", "For every Claude Code and Codex session Lumvane starts. Default leaves each tool's own.",
                settings().effort, efforts),
            takeSessionsRow(needs),
            answering,
            toggleRow("Wake idle sessions", "Start an idle session when a message waits for it.",
                      {[&local] { return local.wakeCodex(); }, [&local](bool on) { local.setWakeCodex(on); }}),
            row("Docker and API keys", "", make<Button>("Open", openComputerTools)),
        });
}

Child messages()
{
    return formSection(
        "Messages",
        {
            toggleRow("Suggest your next message",
                      "After an agent's turn, its message box shows a suggested reply in grey. Press Tab to use it. "
                      "Lumvane writes it from the end of the conversation and keeps nothing.",
                      settings().suggestAnswers),
        });
}

Child voiceInput()
{
    return formSection(
        "Voice input",
        {
            row("Claude Code and Codex",
                "They have voice input of their own. Choose Session > Agent's Own Voice Input and press Return. "
                "In Claude Code, then hold Space to talk."),
        });
}

// Makes a binding for a single field of the policy, so that one control can change it without
// knowing the rest.
template <class T>
Binding<T> policyField(KeepAwake& awake, T KeepAwakePolicy::* field)
{
    return {[=, &awake] { return awake.policy().*field; },
            [=, &awake](const T& value) {
                // The policy is set as a whole, so the current one is fetched at the moment of the
                // change and one field replaced. Raising minBattery from 20 to 30 leaves the mode
                // and the switches as they are; a copy kept from earlier would undo changes made
                // since.
                KeepAwakePolicy policy = awake.policy();
                policy.*field = value;
                awake.setPolicy(policy);
            }};
}

Child keepAwake(const SettingsView::Needs& needs)
{
    KeepAwake& awake = needs.keepAwake;
    const Binding<bool> lid = policyField(awake, &KeepAwakePolicy::lidClosed);
    // Turning this on is a task that can fail, so it goes through enableLid() and the field isn't
    // written here. The switch reads the policy, and so shows on only when the policy says so; the
    // error line at the end tells what went wrong. Turning it off just writes the field.
    const auto switchLid = [lid, needs](bool on) {
        if (on)
            needs.actions.attempt(needs.keepAwake.enableLid());
        else
            lid.set(false);
    };
    return formSection(
        "Keep awake",
        {
            pickerRow<AwakeMode>("Keep this computer awake", [&awake] { return awake.decision().reason; },
                                 policyField(awake, &KeepAwakePolicy::mode),
                                 {{AwakeMode::whileTakingSessions, "While taking sessions"},
                                  {AwakeMode::whileAgentsWork, "While agents work"},
                                  {AwakeMode::always, "Until turned off"},
                                  {AwakeMode::off, "Never"}}),
            toggleRow("Keep the screen on", "", policyField(awake, &KeepAwakePolicy::keepDisplayOn)),
            toggleRow("Only while plugged in", "", policyField(awake, &KeepAwakePolicy::onlyOnPower)),
            pickerRow<int>("On battery, sleep below", "", policyField(awake, &KeepAwakePolicy::minBattery),
                           {{0, "No limit"}, {10, "10%"}, {20, "20%"}, {30, "30%"}, {50, "50%"}}),
            toggleRow("Keep working with the lid closed", "", {lid, switchLid}),
            make<ErrorLine>([&awake] { return awake.lidError(); }).padding(0, Space::rows),
        });
}

// The key is copied into the functions, as the caller passes an element of a list that may not
// outlive its loop.
Child lookTile(const QString& key)
{
    const auto chosen = [key] { return settings().myLocalLook() == key; };
    // The border is always 2 wide and merely changes color, so choosing a sprite doesn't alter the
    // tile's measures.
    const Stack figure = Row{make<LocalKinn>(key, 1.4)}
                             .alignCenter()
                             .fixedSize(tileSide, tileSide)
                             .rounded(Corner::row)
                             .border([chosen] { return chosen() ? Theme::grass : Theme::clear; }, 2);
    return make<Clickable>(figure, [key] { settings().myLocalLook.setValue(key); })
        .selected(chosen)
        .rounded(Corner::row)
        .named("Sprite " + key);
}

// Signed in, the look comes from the workspace and can't be changed here. Signed out, the tiles
// write the local setting, in rows of ten: 23 sprites would fill two rows and put three in the
// last.
Child spriteRow(cloud::CloudStore& cloud, bool signedIn)
{
    if (signedIn) {
        return row("Your workspace look",
                   "Signed in, your messages come from the sprite you have in your workspace. Change it on "
                       + cloud::Config::siteName() + u'.',
                   make<MySprite>(cloud, 30));
    }
    Grid tiles(tileSide, tilesInARow, {});
    for (const QString& key : LocalLook::all())
        tiles.add(lookTile(key));
    return Column{make<Text>("Your messages come from this sprite until you sign in.", TextStyle::detail),
                  tiles.spacing(tileGap)}
        .padding(0, Space::rows);
}

Child accountRow(cloud::CloudStore& cloud, bool signedIn)
{
    if (!signedIn)
        return Row{make<SignInButton>(cloud)}.padding(0, Space::rows);
    const auto email = [&cloud] {
        // The session can be missing for a moment around a sign-out, so an empty one stands in for
        // it. Without an email the row says "Signed in".
        return Strings::nonEmpty(cloud.session().value_or(cloud::Session()).email).value_or("Signed in");
    };
    return row(email, "", make<Button>("Sign out", [&cloud] { launch(cloud.signOut()); }));
}

Child about(Updater& updater)
{
    // Whether updates are supported is asked once, when the section is built.
    return formSection(
        "About",
        {
            row("Version", "", make<Text>(updater.currentVersion()).muted().selectable()),
            toggleRow("Update automatically", "",
                      {[&updater] { return updater.automatic(); }, [&updater](bool on) { updater.setAutomatic(on); }},
                      updater.supported()),
            toggleRow("Send crash reports", "", settings().sendCrashReports),
        });
}

} // namespace

SettingsView::SettingsView(const Needs& needs, const Action& openComputerTools)
{
    // The functions below keep this reference, not the Needs, which is just borrowed for the
    // length of the constructor.
    cloud::CloudStore& cloud = needs.cloud;
    const auto signedIn = [&cloud] { return cloud.signedIn(); };
    const Stack sections = Column{
        appearance(),
        sessions(needs, openComputerTools),
        messages(),
        voiceInput(),
        keepAwake(needs),
        formSection("Git", {make<GitSetupRow>(signedIn, needs.backend).padding(0, Space::beside)}),
        formSection("Your sprite", {make<Switcher>(signedIn, std::bind_front(spriteRow, std::ref(cloud)))}),
        formSection("Account", {make<Switcher>(signedIn, std::bind_front(accountRow, std::ref(cloud)))}),
        about(needs.updater),
    };
    setContent(this, make<ScrollArea>(Stack(sections).spacing(Space::sections).padding(formMargin, Space::sections)));
    // The width has to be the one that the margin was worked out from, or a full row of sprites no
    // longer fits its card.
    fillColor(Theme::night).fixedSize(formWidth, 620);
    // The form is built from what the remote store already knows. This asks for news without
    // holding up the window, and the row for taking sessions follows when it arrives.
    launch(needs.remote.refresh());
}

} // namespace lumvane
