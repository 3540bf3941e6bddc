#include "ui/conversation/ConnectMessagesCard.h"

#include "app/LocalSessionStore.h"
#include "app/UserActions.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

QString explanation()
{
    const bool codex = Messages::codexInstalled();
    QStringList files{Messages::claudeSettingsURL()};
    if (codex)
        files << Messages::codexHooksURL();
    if (Messages::antigravityInstalled())
        files << Messages::antigravityHooksURL();
    const QLocale locale = Format::locale();
    return QString("Send messages to your %1 sessions, and let them message each other and you. Lumvane adds hooks to "
                   "%2, beside your own, and keeps a copy of each file as it was.%3 No account needed; nothing leaves "
                   "this computer.")
        .arg(locale.createSeparatedList(Messages::toolNames()),
             locale.createSeparatedList(Lists::mapped(files, Paths::abbreviatingHome)),
             codex ? " Codex lists its sessions here once it has run these hooks, and asks you to review them the "
                     "next time it starts."
                   : "");
}

} // namespace

ConnectMessagesCard::ConnectMessagesCard(LocalSessionStore& local, UserActions& actions)
{
    const auto turnOn = [&local, &actions] { actions.attempt([&local] { local.connect(); }); };
    // Which agents are installed is no property, so the text is read again whenever the store publishes: an agent
    // installed meanwhile shows up once its sessions or hooks do.
    const auto text = [&local] {
        std::ignore = std::tuple(local.sessions(), local.connected(), local.codexConnected(),
                                 local.antigravityConnected(), local.codexPending());
        return explanation();
    };
    Column{make<SectionLabel>("Messages"), make<Text>(text, TextStyle::detail),
           make<Button>("Turn On Messages", turnOn).primary()}
        .attachTo(this);
    padding(12).fillWidth().card();
}

} // namespace lumvane
