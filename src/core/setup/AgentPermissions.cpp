/*
 * Describes the two permissions and reads their state by running a helper program through the
 * installed runtime. read() builds the command and hands what it prints to parse().
 */
#include "core/setup/AgentPermissions.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/link/RuntimeInstall.h"

#include <QCoreApplication>

namespace lumvane {

// Serves both as the helper's argument and as the key that parse() looks for in its output.
QString AgentPermissions::id(Kind kind)
{
    return kind == Kind::screen ? "screen" : "accessibility";
}

QString AgentPermissions::title(Kind kind)
{
    return kind == Kind::screen ? "Screenshots" : "Accessibility";
}

QString AgentPermissions::detail(Kind kind)
{
    return kind == Kind::screen ? "Lets agents started in Lumvane take screenshots."
                                : "Lets agents started in Lumvane click and type in other apps.";
}

std::optional<QString> AgentPermissions::helper()
{
    const QString path = Paths::join(QCoreApplication::applicationDirPath(), "lumvane-permissions");
    return Files::isExecutable(path) ? std::optional(path) : std::nullopt;
}

// Needs both values: "screen=true accessibility=false" gives true and false, while either one
// alone gives nothing.
std::optional<AgentPermissions> AgentPermissions::parse(const QString& output)
{
    const auto valueOf = [&](Kind kind) { return Regex(R"(\b)" + id(kind) + "=(true|false)").capture(output); };
    const auto screen = valueOf(Kind::screen);
    const auto accessibility = valueOf(Kind::accessibility);
    if (!screen || !accessibility)
        return std::nullopt;
    return AgentPermissions{*screen == "true", *accessibility == "true"};
}

std::optional<AgentPermissions> AgentPermissions::read(std::optional<Kind> asking, const Environment& environment,
                                                       const std::optional<QString>& program)
{
    // Waits for the helper, for up to 15 seconds.
    CALLED_ON(worker);
    const auto runtime = RuntimeInstall::find(environment);
    if (!program || !runtime)
        return std::nullopt;

    QStringList arguments{"exec", *program};
    // Without `asking`, the helper gets no argument.
    if (asking)
        arguments << id(*asking);
    try {
        // The exit status isn't looked at; the output alone decides.
        return parse(Subprocess::run(*runtime, arguments, {.environment = environment, .timeout = 15s}).stdout);
    } catch (const Failure&) {
        // Nothing means that the state is unknown, not that a permission is denied.
        return std::nullopt;
    }
}

} // namespace lumvane
