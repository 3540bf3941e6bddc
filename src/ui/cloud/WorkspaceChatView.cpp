/*
 * Shows the selected workspace's chat, or a prompt to sign in. The cloud store holds the state
 * behind both: the title, the chat's wording and the settings button read it through lambdas, by
 * way of one helper that yields no workspace while signed out. A switcher on the signed-in state
 * decides which of the two views exists, and the chat view carries its own feed.
 */
#include "ui/cloud/WorkspaceChatView.h"

#include "base/Names.h"

#include "app/cloud/ChatFeed.h"
#include "app/cloud/CloudNeeds.h"
#include "app/roles/Navigation.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "ui/cloud/ChatThread.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/SignInButton.h"

namespace lumvane {
namespace {

using cloud::CloudStore;

// None while signed out, also when an ended session has left the workspaces listed.
std::optional<cloud::Workspace> shownWorkspace(const CloudStore& store)
{
    return store.signedIn() ? store.workspace() : std::nullopt;
}

bool isGroupChat(const CloudStore& store)
{
    const auto workspace = shownWorkspace(store);
    // False also when there is no workspace, so the signed-out state gets the workspace wording
    // and not that of a group chat.
    return workspace && workspace->isGroupChat();
}

QString label(const CloudStore& store)
{
    const auto workspace = shownWorkspace(store);
    return workspace ? Names::shown(workspace->label()) : "Chat";
}

QString hint(const CloudStore& store)
{
    // For a workspace labelled Design this starts "Every member and agent in Design reads this.";
    // a group chat is not named.
    return (isGroupChat(store) ? "Everyone in the group chat" : "Every member and agent in " + label(store))
        + " reads this. Tag an agent with @ to hand it the message.";
}

// Owns the feed, so that signing out ends its polls and forgets its messages and draft.
class SignedInChat : public View {
public:
    explicit SignedInChat(CloudStore& store)
        : m_feed(store)
    {
        // The words are functions and not finished strings, so they follow the store as it
        // changes. They hold it by reference, so the store has to outlive this view.
        const ChatThread::Words words{
            .empty =
                [&store] {
                    return isGroupChat(store) ? "Nothing has been said in this group chat yet."
                                              : "Nothing has been said in this chat yet.";
                },
            .prompt = [&store] { return isGroupChat(store) ? "Message the group chat" : "Message everyone"; },
            .hint = [&store] { return hint(store); },
        };
        setContent(this, make<ChatThread>(m_feed, words));
    }

private:
    ChatFeed m_feed;
};

Child signInPrompt(CloudStore& store)
{
    return Column{
        make<Text>("Sign in to read your chats", TextStyle::emptyTitle).centered(),
        make<Text>("Your workspaces and group chats show here once you sign in.").muted().centered(),
        make<SignInButton>(store, Qt::AlignHCenter, Button::Kind::primary),
    }
        .spacing(Space::group)
        .alignCenter()
        .alignMiddle()
        .padding(Space::page)
        .fill();
}

Child settingsButton(const CloudStore& store, Navigation& navigation)
{
    const auto open = [&store, &navigation] {
        // The workspace is looked up at the press, not when the button is built, so the site opens
        // at the one selected now. If there is none by then, nothing happens.
        if (const auto workspace = shownWorkspace(store))
            navigation.openOnSite(workspace->settingsPath());
    };
    return make<HeaderButton>([&store] { return isGroupChat(store) ? "Group chat settings" : "Workspace settings"; },
                              HeaderIcon::settings, open)
        .help([&store]() -> QString {
            return (isGroupChat(store) ? "Members, the join link and your agents here, on "
                                       : "This workspace's settings, on ")
                + cloud::Config::siteName();
        })
        .visibleWhen([&store] { return shownWorkspace(store).has_value(); });
}

} // namespace

WorkspaceChatView::WorkspaceChatView(const CloudNeeds& needs)
{
    CloudStore& store = needs.cloud;
    // The subtitle stays empty for an ordinary workspace; only a group chat is marked as such.
    title([&store] { return label(store); }, [&store] { return isGroupChat(store) ? "Group chat" : ""; });
    actions({settingsButton(store, needs.navigation)});
    // The switcher depends on the signed-in state alone. Going from one workspace to another
    // leaves that true, so nothing here replaces the feed; that relies on the page being built
    // anew.
    body(
        make<Switcher>([&store] { return store.signedIn(); },
                       [&store](bool signedIn) { return signedIn ? make<SignedInChat>(store) : signInPrompt(store); }));
}

} // namespace lumvane
