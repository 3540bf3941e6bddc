/*
 * Switches the foot of the sidebar between a workspace menu and the ways to sign in, as the cloud
 * store's signed-in state changes. The store is held by reference in the callbacks throughout, so
 * it must outlive the bar, and so must the runtime store that the help text reads.
 */
#include "ui/sidebar/AccountBar.h"

#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/SignInButton.h"

namespace lumvane {
namespace {

using cloud::CloudStore;

void fillAccountMenu(Menu& menu, CloudStore& cloud)
{
    for (const auto& workspace : cloud.workspaces()) {
        // The id is copied, because the item is chosen after the loop's `workspace` is gone.
        menu.item(workspace.label(), [&cloud, id = workspace.id] { cloud.setWorkspaceID(id); });
    }
    menu.separator();
    if (const auto session = cloud.session(); session && session->email)
        menu.note(*session->email);
    menu.item("Sign Out", [&cloud] { launch(cloud.signOut()); });
}

Child signedIn(CloudStore& cloud)
{
    // Passed as a function, not as a text, so that the title can follow the chosen workspace.
    const auto title = [&cloud] { return cloud.workspace() ? cloud.workspace()->label() : "Choose a workspace"; };
    return make<Button>(title)
        .borderless()
        .fontSize(TextStyle::compact.size)
        .tint(Theme::ink)
        .menu([&cloud](Menu& menu) { fillAccountMenu(menu, cloud); });
}

Stack localSignIn(CloudStore& cloud)
{
    // Copies of a Live share one value: the fields write what the button's lambdas read after this
    // function has returned.
    const Live<QString> email;
    const Live<QString> password;
    // Made ahead of the column so that the password field can click it on submit, which keeps
    // signing in to one path.
    Button* submit = make<Button>("Sign in to the local stack", [=, &cloud] {
                         launch(cloud.signIn(*email, *password));
                     }).enabledWhen([=] { return !email->isEmpty() && !password->isEmpty(); });
    return Column{
        make<TextField>("Email", email),
        make<TextField>("Password", password).secure().onSubmit([submit] { submit->click(); }),
        submit,
    }
        .spacing(Space::beside);
}

Child signedOut(CloudStore& cloud, bool localStack)
{
    return Column{
        localStack ? Child(localSignIn(cloud)) : Child(),
        make<Text>("Sessions work without an account. Sign in for your team's goals and agents.", TextStyle::caption)
            .lines(2)
            .keepLines(2),
        make<SignInButton>(cloud),
    }
        .spacing(Space::parts);
}

} // namespace

AccountBar::AccountBar(CloudStore& cloud, const RuntimeStore& runtime)
{
    Row{
        // Signed out, the form for a local stack comes and goes with the backend that the settings name.
        make<Switcher>([&cloud] { return cloud.signedIn() ? std::optional<bool>() : cloud::Config::isLocalStack(); },
                       [&cloud](std::optional<bool> localStack) {
                           // Empty means signed in. True and false both mean signed out, so the
                           // test is on the optional, and the bool inside only decides whether the
                           // local form appears.
                           return localStack ? signedOut(cloud, *localStack) : signedIn(cloud);
                       }),
        Spacer{},
    }
        .padding(Space::group, Space::items)
        .attachTo(this);
    // The help text is empty while the runtime's version isn't known.
    fillWidth().help([&runtime] {
        const auto version = runtime.version();
        return version ? QString("Lumvane Runtime " + *version) : QString();
    });
}

} // namespace lumvane
