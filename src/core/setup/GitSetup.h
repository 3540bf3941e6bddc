#pragma once

#include "base/Task.h"

#include <QStringList>
#include <QUrl>

namespace lumvane::cloud {
class SupabaseClient;
}

// "Set Up Git": makes git over SSH work for the user's GitHub account. The backend adds the key to the account, so no
// GitHub token comes here. Tasks belong on the main thread; all else blocks, so call it through background().
namespace lumvane::GitSetup {

inline constexpr auto host = "github.com";
inline constexpr auto configMark = "# Added by Lumvane Set Up Git";

// The home folder of the user's account, which ssh takes from the password file and not from $HOME. Read once.
QString accountHome();

// How GitHub is reached, and the home folder whose ~/.ssh is set up. The real ssh ignores $HOME, so tests name a
// script and a folder.
struct GitHub {
    QUrl meta{"https://api.github.com/meta"};
    QString ssh = "/usr/bin/ssh";
    Duration pauseBetweenChecks = 1500ms;
    QString home = accountHome();
};

enum class Step { key, github, checking };

struct Key {
    QString path; // of the private key
    QString publicKey;
};

struct Done {
    QString login;
    bool added = false; // false when the account had the key already
    QStringList identity; // which of "name" and "email" were set
    QString keyPath;

    bool operator==(const Done&) const = default;
};

QString label(Step step);

// The whole flow, which is safe to repeat. `progress` is called on the main thread, and not after cancellation.
Task<Done> setUp(cloud::SupabaseClient& client, std::function<void(Step)> progress, CancelToken token = {},
                 GitHub github = {});

QString randomState();
QString computerName();

void makeSSHDir(const QString& home);

// Brings known_hosts up to date with GitHub's published host keys.
Task<> trustGitHub(GitHub github = {});

// The first of the usual keys that has no passphrase, or a new one.
Key prepareKey(const QString& home);
QString publicKey(const QString& keyPath);

// Names the key for GitHub in a block at the top of the SSH configuration, once. Where the user's own configuration
// says how to reach GitHub, it stays as it is, and this fails with what to add. A file that is there keeps its mode,
// and a backup.
void nameKeyForGitHub(const QString& keyPath, const QString& home);

// The account that ssh authenticates as now.
std::optional<QString> githubLogin(const GitHub& github = {});
std::optional<QString> login(const QString& greeting);

// Sets git's global name and e-mail where they are empty, and says which it set. Never fails.
QStringList fillIdentity(const QString& name, const QString& email);

} // namespace lumvane::GitSetup
