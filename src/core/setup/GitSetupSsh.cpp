#include "core/setup/GitSetup.h"

#include "base/Account.h"
#include "base/Backups.h"
#include "base/Files.h"
#include "base/Http.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/cloud/APIError.h"

#include <QFile>

#include <fnmatch.h>
#include <glob.h>

namespace lumvane::GitSetup {
namespace {

using cloud::APIError;

constexpr auto keygen = "/usr/bin/ssh-keygen";
constexpr auto usualKey = "id_ed25519";
constexpr auto ownKey = "id_ed25519_lumvane";

struct Meta {
    QStringList sshKeys;
    LUMVANE_RECORD(Meta, sshKeys)
};

QString sshFolder(const QString& home)
{
    return Paths::join(home, ".ssh");
}

QString sshFile(const QString& home, const QString& name)
{
    return Paths::join(sshFolder(home), name);
}

// A path as ssh reads it, with "~" for the home folder.
QString shortened(const QString& path, const QString& home)
{
    return home != u'/' && Paths::isWithin(path, home) ? u'~' + path.sliced(home.size()) : path;
}

QString expanded(const QString& path, const QString& home)
{
    return path == u'~' || path.startsWith("~/") ? Paths::join(home, path.sliced(1)) : path;
}

// A program that can't be started counts as one that failed silently.
Subprocess::Output tryRun(const QString& program, const QStringList& arguments, Duration timeout = 10s)
{
    try {
        return Subprocess::run(program, arguments, {.timeout = timeout});
    } catch (const Failure&) {
        return {.status = -1, .stdout = {}, .stderr = {}};
    }
}

// Prints the public half of a key that has no passphrase.
QStringList keyTest(const QString& keyPath)
{
    return {"-y", "-P", "", "-f", keyPath};
}

// The bytes of a file that is about to be rewritten. Only a missing one is empty.
QByteArray contentToKeep(const QString& path, const QString& home)
{
    const auto content = Files::read(path);
    if (!content && Files::exists(path))
        throw APIError(400, "Couldn't read " + shortened(path, home) + ", so it was left as it is.");
    return content.value_or(QByteArray());
}

// GitHub's entries in the file, as whole lines, marked ones ("@revoked", "@cert-authority") too.
QStringList entriesFor(const QString& knownHosts)
{
    return Lists::filtered(tryRun(keygen, {"-F", host, "-f", knownHosts}).stdout.split(u'\n', Qt::SkipEmptyParts),
                           [](const QString& line) { return !line.startsWith(u'#'); });
}

// An entry's key, its type and Base64; none when it has too few fields.
std::optional<QString> keyOf(const QString& entry)
{
    const QStringList fields = entry.split(u' ', Qt::SkipEmptyParts);
    return fields.size() >= 3 ? std::optional(fields[1] + u' ' + fields[2]) : std::nullopt;
}

// A file that is there keeps the mode that the user gave it.
void writeKeepingMode(const QString& path, const QByteArray& content, int newMode)
{
    Files::write(path, content, Files::exists(path) ? std::nullopt : std::optional(newMode));
}

void trust(const QStringList& keys, const QString& home)
{
    const QString path = sshFile(home, "known_hosts");
    QStringList present = entriesFor(path);
    if (std::ranges::any_of(present, [&](const QString& entry) {
            const auto key = keyOf(entry);
            return key && !keys.contains(*key);
        })) {
        // Then every key goes in afresh: a marked line, which the removal keeps, counts for none.
        Backups::keepFirst(path);
        tryRun(keygen, {"-R", host, "-f", Paths::resolved(path)}); // it would replace a link with a file
        present.clear();
    }
    const QStringList missing = Lists::filtered(keys, [&](const QString& key) {
        return std::ranges::none_of(present, [&](const QString& entry) { return entry.endsWith(key); });
    });
    if (missing.isEmpty())
        return;

    QByteArray content = contentToKeep(path, home);
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += '\n';
    for (const QString& key : missing)
        content += QByteArray(host) + ' ' + key.toUtf8() + '\n';
    Backups::keepFirst(path);
    writeKeepingMode(path, content, 0644);
}

// How a Host line's patterns take GitHub. As in ssh, a negated pattern that matches rules it out, and patterns are
// compared in the case they are written.
struct HostMatch {
    bool applies = false;
    bool named = false; // by more than a bare "*", which names every host
};

HostMatch matchGitHub(const QStringList& patterns)
{
    HostMatch match;
    for (QString pattern : patterns) {
        pattern.remove(u'"');
        const bool negated = pattern.startsWith(u'!');
        if (negated)
            pattern.remove(0, 1);
        if (::fnmatch(pattern.toUtf8().constData(), host, 0) != 0)
            continue;
        if (negated)
            return {};
        match.applies = true;
        match.named = match.named || std::ranges::any_of(pattern, [](QChar character) { return character != u'*'; });
    }
    return match;
}

// The files that an Include line names: relative ones lie in ~/.ssh, and each may be a pattern.
QStringList included(const QStringList& words, const QString& home)
{
    QStringList files;
    for (const QString& word : words) {
        const QString path = expanded(QString(word).remove(u'"'), home);
        glob_t found{};
        if (::glob(QFile::encodeName(path.startsWith(u'/') ? path : sshFile(home, path)).constData(), 0, nullptr,
                   &found)
            == 0) {
            for (size_t index = 0; index < found.gl_pathc; ++index)
                files.append(QFile::decodeName(found.gl_pathv[index]));
        }
        ::globfree(&found);
    }
    return files;
}

// What the user's own configuration says, also in the files that it includes.
struct OwnConfig {
    bool namesGitHub = false; // in a Host line or a Match line, so it says how to reach GitHub
    bool offersKey = false; // an IdentityFile that ssh takes for GitHub names the key
    bool setsAgent = false; // an AddKeysToAgent that may hold for GitHub, whichever it says
    bool inForce = true; // whether what follows holds for GitHub: until the first Host or Match line, it does
    bool inMatch = false; // in a Match block, which may take GitHub by more than its name
};

// ssh follows as many Includes, which go on in the block that holds them.
void readOwn(const QByteArray& config, const QString& keyPath, const QString& home, OwnConfig& found, int depth = 0)
{
    constexpr int mostIncludes = 16;
    static const Regex directive(R"(\A\s*(\w+)(?:\s*=\s*|\s+)(.*?)\s*\z)");
    static const Regex blanks(R"(\s+)");
    for (const QString& line : QString::fromUtf8(config).split(u'\n')) {
        const auto words = directive.match(line);
        if (!words.hasMatch())
            continue;
        const QString name = words.captured(1).toLower();
        const QStringList rest = words.captured(2).split(blanks, Qt::SkipEmptyParts);
        if (name == "host") {
            const HostMatch match = matchGitHub(rest);
            found.inForce = match.applies;
            found.inMatch = false;
            found.namesGitHub = found.namesGitHub || match.named;
        } else if (name == "match") {
            found.inForce = words.captured(2).contains("github", Qt::CaseInsensitive);
            found.inMatch = true;
            found.namesGitHub = found.namesGitHub || found.inForce;
        } else if (name == "addkeystoagent") {
            found.setsAgent = found.setsAgent || found.inForce || found.inMatch;
        } else if (name == "identityfile" && found.inForce && !rest.isEmpty()) {
            const QString file = QString(rest.first()).remove(u'"').replace("%d/", home + u'/');
            found.offersKey = found.offersKey || expanded(file, home) == keyPath;
        } else if (name == "include" && depth < mostIncludes) {
            for (const QString& file : included(rest, home))
                readOwn(Files::read(file).value_or(QByteArray()), keyPath, home, found, depth + 1);
        }
    }
}

std::optional<QString> usableKey(const QString& home)
{
    for (const char* name : {usualKey, "id_ecdsa", "id_rsa", ownKey}) {
        if (const QString path = sshFile(home, name); Files::exists(path) && tryRun(keygen, keyTest(path)).status == 0)
            return path;
    }
    return std::nullopt;
}

QString makeKey(const QString& home)
{
    const QString path = sshFile(home, Files::exists(sshFile(home, usualKey)) ? ownKey : usualKey);
    const QString comment = Account::current().name + u'@' + computerName() + " (Lumvane)";
    const auto output =
        Subprocess::run(keygen, {"-t", "ed25519", "-N", "", "-q", "-C", comment, "-f", path}, {.timeout = 30s});
    if (output.status == 0)
        return path;
    // ssh-keygen asks on standard output whether to overwrite a file, and then says nothing on standard error.
    const QString reason = output.stderr.trimmed();
    throw APIError(400, "Couldn't make an SSH key: " + (reason.isEmpty() ? output.stdout.trimmed() : reason));
}

} // namespace

QString accountHome()
{
    // Without an entry in the password file, ssh has no home folder either; $HOME is the best guess then.
    static const QString home = Strings::nonEmpty(Account::current().home).value_or(Paths::home());
    return home;
}

void makeSSHDir(const QString& home)
{
    CALLED_ON(worker);
    if (!Files::isFolder(sshFolder(home)))
        Files::makeFolder(sshFolder(home), 0700);
}

Task<> trustGitHub(GitHub github)
{
    CALLED_ON(main);
    static const Regex keyForm("[a-z0-9-]+ [A-Za-z0-9+/=]+");
    co_await background([&] { makeSSHDir(github.home); });
    const auto response = co_await Http::send({
        .url = github.meta,
        .headers = {{"Accept", "application/vnd.github+json"}, {"User-Agent", "Lumvane"}},
        .timeout = 15s,
    });
    const auto meta = Json::read<Meta>(response.body, Json::snakeCase);
    const auto keys = Lists::filtered(meta.sshKeys, [](const QString& key) { return keyForm.matchesWhole(key); });
    if (keys.isEmpty())
        throw APIError(400, "GitHub didn't list its host keys. Try again.");
    co_await background([&] { trust(keys, github.home); });
}

Key prepareKey(const QString& home)
{
    CALLED_ON(worker);
    makeSSHDir(home);
    const auto usable = usableKey(home);
    const QString path = usable ? *usable : makeKey(home);
    if (path == sshFile(home, ownKey))
        nameKeyForGitHub(path, home);
    return {path, publicKey(path)};
}

QString publicKey(const QString& keyPath)
{
    CALLED_ON(worker);
    if (const QString saved = Files::readText(keyPath + ".pub").value_or(QString()).trimmed(); !saved.isEmpty())
        return saved;
    const auto output = Subprocess::run(keygen, keyTest(keyPath), {.timeout = 10s});
    if (output.status != 0)
        throw APIError(400, "Couldn't read the SSH key at " + keyPath + u'.');
    return output.stdout.trimmed();
}

void nameKeyForGitHub(const QString& keyPath, const QString& home)
{
    CALLED_ON(worker);
    const QString path = sshFile(home, "config");
    const QByteArray old = contentToKeep(path, home);
    if (old.contains(configMark))
        return;
    OwnConfig own;
    readOwn(old, keyPath, home, own);
    if (own.offersKey)
        return;
    // Another block for GitHub, even after theirs, would add our key to those that ssh offers there.
    if (own.namesGitHub) {
        throw APIError(400,
                       QString("~/.ssh/config has its own entry for %1, which Lumvane leaves as it is. Add "
                               "\"IdentityFile %2\" to it to use the new key, then set up Git again.")
                           .arg(host, shortened(keyPath, home)));
    }
    // "Host *" ends the block, so that the options at the top of the user's file still hold for every host. For each
    // option ssh keeps the first value that it reads, so the block sets none that the user has set for GitHub.
    const QString agent = own.setsAgent ? QString() : QString("  AddKeysToAgent yes\n");
    const QByteArray block = QString("%1\nHost %2\n  IdentityFile %3\n%4\nHost *\n")
                                 .arg(configMark, host, shortened(keyPath, home), agent)
                                 .toUtf8();
    Backups::keepFirst(path);
    writeKeepingMode(path, block + old, 0600);
}

std::optional<QString> githubLogin(const GitHub& github)
{
    CALLED_ON(worker);
    const auto output = tryRun(github.ssh,
                               {"-T", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=yes", "-o",
                                "ConnectTimeout=10", QString("git@") + host},
                               20s);
    return login(output.stderr + output.stdout);
}

std::optional<QString> login(const QString& greeting)
{
    static const Regex form("Hi ([A-Za-z0-9-]+(?:/[A-Za-z0-9._-]+)?)! You've successfully authenticated");
    return form.capture(greeting);
}

} // namespace lumvane::GitSetup
