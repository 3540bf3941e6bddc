/*
 * Lists and installs agents by running the lumvane command-line program and reading its output.
 * list() and add() both find the program through commandLine(), run it with the caller's
 * environment, and turn a failing exit status into a Failure worded by reason().
 */
#include "core/setup/AcpRegistry.h"

#include "base/Lines.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "base/Subprocess.h"
#include "core/agents/BackgroundUp.h"
#include "core/cloud/Config.h"

namespace lumvane::AcpRegistry {
namespace {

Task<QString> commandLine(Environment environment)
{
    if (const auto program = co_await background([environment] { return BackgroundUp::findCLI(environment); }))
        co_return *program;
    const QString page = cloud::Config::siteName() + (cloud::Config::siteURL().isEmpty() ? "" : "/cli");
    throw Failure("The lumvane command line isn't installed. Install it from " + page + ", then try again.");
}

} // namespace

QString Agent::installedWith() const
{
    static const QMap<QString, QString> managers{{"npx", "npm"}, {"uvx", "uv"}};
    // An installer other than these two, an empty one included, counts as a download.
    return managers.value(installer, "download");
}

Task<Listing> list(Environment environment)
{
    const QString program = co_await commandLine(environment);
    const auto output = co_await Subprocess::runAsync(program, {"tools", "search", "--json"},
                                                      {.environment = environment, .timeout = 30s});
    if (output.status != 0)
        throw Failure(reason(output.stderr + output.stdout));
    try {
        co_return decode(output.stdout.toUtf8());
    } catch (const Json::DecodingError&) {
        throw Failure("The ACP Registry list couldn't be read.");
    }
}

Task<> add(QString id, Environment environment)
{
    // Checked before the id becomes an argument; as the form allows no leading hyphen, an id can't
    // pass for an option.
    if (!validId(id))
        throw Failure("That isn't an agent in the ACP Registry.");
    const QString program = co_await commandLine(environment);
    const auto output = co_await Subprocess::runAsync(
        program, {"add", id}, {.cwd = Paths::home(), .environment = environment, .timeout = 900s});
    if (output.status != 0)
        throw Failure(reason(output.stderr.isEmpty() ? output.stdout : output.stderr));
}

bool validId(const QString& id)
{
    // One to 24 characters.
    static const Regex form("[a-z0-9][a-z0-9-]{0,23}");
    return form.matchesWhole(id);
}

Listing decode(const QByteArray& output)
{
    auto listing = Json::read<Listing>(output);
    listing.agents.removeIf([](const Agent& agent) { return !validId(agent.id); });
    return listing;
}

QString reason(const QString& output)
{
    static const Regex colour(R"(\x{1B}\[[0-9;]*m)");
    static const Regex failureMark(R"(^(✗|x)\s*(lumvane:\s*)?)");
    // Colours go first, because the mark is matched only at the very start: a red "✗ lumvane: no
    // network" becomes "No network".
    const QString sentence = Lines::lastFilled(QString(output).remove(colour)).remove(failureMark);
    return sentence.isEmpty() ? "The install stopped." : Strings::capitalizedFirst(sentence);
}

} // namespace lumvane::AcpRegistry
