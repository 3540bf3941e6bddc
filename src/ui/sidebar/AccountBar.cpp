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
        menu.check(workspace.label(), workspace.id == cloud.workspaceID(),
                   [&cloud, id = workspace.id] { cloud.setWorkspaceID(id); });
    }
    menu.separator();
    if (const auto session = cloud.session(); session && session->email)
        menu.note(*session->email);
    menu.item("Sign Out", [&cloud] { launch(cloud.signOut()); });
}

Stack signedIn(CloudStore& cloud)
{
    const auto title = [&cloud] { return cloud.workspace() ? cloud.workspace()->label() : "Choose a workspace"; };
    return Row{
        make<Button>(title).borderless().tint(Theme::ink).menu([&cloud](Menu& menu) { fillAccountMenu(menu, cloud); })}
        .padding(10, 8);
}

Stack localSignIn(CloudStore& cloud)
{
    const Live<QString> email;
    const Live<QString> password;
    Button* submit = make<Button>("Sign in to the local stack", [=, &cloud] {
                         launch(cloud.signIn(*email, *password));
                     }).enabledWhen([=] { return !email->isEmpty() && !password->isEmpty(); });
    return Column{
        make<TextField>("Email", email),
        make<TextField>("Password", password).secure().onSubmit([submit] { submit->click(); }),
        submit,
    }
        .spacing(4);
}

Stack signedOut(CloudStore& cloud)
{
    return Column{
        cloud::Config::isLocalStack() ? Child(localSignIn(cloud)) : Child(),
        make<Text>("Sessions work without an account. Sign in for your team's goals and agents.", TextStyle::caption),
        make<SignInButton>(cloud),
    }
        .spacing(6)
        .padding(16, 10, 12, 12);
}

} // namespace

AccountBar::AccountBar(CloudStore& cloud, const RuntimeStore& runtime)
{
    setContent(this,
               make<Switcher>([&cloud] { return cloud.signedIn(); },
                              [&cloud](bool isIn) { return isIn ? signedIn(cloud) : signedOut(cloud); }));
    fillWidth().help([&runtime] {
        const auto version = runtime.version();
        return version ? QString("Lumvane Runtime " + *version) : QString();
    });
}

} // namespace lumvane
