/*
 * Offers to turn on messages between local agent sessions. The text names the tools and files
 * concerned according to which agents the store has found, and the button starts the store's
 * connect.
 */
#include "ui/conversation/ConnectMessagesCard.h"

#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

QString explanation(bool codex, bool antigravity)
{
    // The Claude settings file is listed whatever is installed. With Codex but not Antigravity the
    // list has two files, and the Codex sentence is added at the end.
    QStringList files{Messages::claudeSettingsURL()};
    if (codex)
        files << Messages::codexHooksURL();
    if (antigravity)
        files << Messages::antigravityHooksURL();
    // The three values go into one arg call, which fills the markers in a single pass, so a
    // percent sign in a path isn't taken for a marker.
    const QLocale locale = Format::locale();
    return QString("Send messages to your %1 sessions, and let them message each other and you. Lumvane adds hooks to "
                   "%2, beside your own, and keeps a copy of each file as it was.%3 No account needed; nothing leaves "
                   "this computer.")
        .arg(locale.createSeparatedList(Messages::toolNames(codex, antigravity)),
             locale.createSeparatedList(Lists::mapped(files, Paths::abbreviatingHome)),
             codex ? " Codex lists its sessions here once it has run these hooks, and asks you to review them the "
                     "next time it starts."
                   : "");
}

} // namespace

ConnectMessagesCard::ConnectMessagesCard(LocalSessionStore& local, UserActions& actions)
{
    const auto turnOn = [&local, &actions] { actions.attempt(local.connect()); };
    // An agent installed meanwhile shows up once the store's next poll has found it.
    const auto text = [&local] { return explanation(local.codexInstalled(), local.antigravityInstalled()); };
    // The button is disabled while a connect is under way, so the files aren't changed by two at
    // once.
    Column{make<SectionLabel>("Messages"), make<Text>(text, TextStyle::detail),
           make<Button>("Turn On Messages", turnOn).primary().enabledWhen([&local] { return !local.connecting(); })}
        .attachTo(this);
    padding(Space::group).fillWidth().card();
}

} // namespace lumvane
