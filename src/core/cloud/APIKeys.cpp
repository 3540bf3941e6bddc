/*
 * Keeps every key as an account of one Keychain service, named by its label, and works out which
 * environment variable a key goes into.
 */
#include "core/cloud/APIKeys.h"

#include "base/Regex.h"
#include "base/Strings.h"
#include "platform/Keychain.h"

namespace lumvane::cloud::APIKeys {
namespace {

// The stored keys are found only under this name, so changing it would lose sight of them.
constexpr char service[] = "ai.lumvane.desktop.api-keys";

} // namespace

Task<QStringList> labels()
{
    QStringList names = co_await Keychain::accounts(service);
    std::ranges::sort(names, Strings::plainlyBefore);
    co_return names;
}

Task<> add(QString label, QString value)
{
    if (!co_await Keychain::add(service, label, value.toUtf8()))
        throw Failure("A key with this name already exists.");
}

Task<QByteArray> read(QString label)
{
    const auto data = co_await Keychain::load(service, label);
    if (!data)
        throw Failure("There is no key with this name in the keyring.");
    co_return *data;
}

Task<> remove(QString label)
{
    return Keychain::remove(service, std::move(label));
}

// Label "MY_KEY" is returned as it is; "work key" with tool "codex" gives "OPENAI_API_KEY". A tool
// outside the table looks up an empty name, which counts as none.
std::optional<QString> variable(const QString& label, const QString& tool)
{
    static const Regex variableName("[A-Z_][A-Z0-9_]*");
    // By the program that is started, also one typed as a command of its own.
    static const QHash<QString, QString> defaults{
        {"claude", "ANTHROPIC_API_KEY"}, {"codex", "OPENAI_API_KEY"}, {"gemini", "GEMINI_API_KEY"},
        {"vore", "META_API_KEY"},        {"grok", "XAI_API_KEY"},
    };
    return variableName.matchesWhole(label) ? label : Strings::nonEmpty(defaults.value(tool));
}

} // namespace lumvane::cloud::APIKeys
