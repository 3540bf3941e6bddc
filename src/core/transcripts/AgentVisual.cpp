/*
 * Turns an agent's tool call into something to show: a widget, a chart, a list of files or a
 * published page. The tool's name picks the kind, and the builder for that kind takes what it
 * needs from the call's input, its result or the working folder. A widget without code, a file
 * list without paths and a page without a link give nothing, so a fitting name alone doesn't
 * promise a visual.
 */
#include "core/transcripts/AgentVisual.h"

#include "base/BuildSettings.h"
#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"

namespace lumvane {
namespace {

QString shortName(const QString& tool)
{
    // Drops the prefixes before the last double underscore: "mcp__easel__chart" gives "chart", and
    // a name without one stays whole.
    return tool.split("__").last();
}

bool publishes(const QString& name)
{
    static const QStringList names{"publish_files", "publish_version", "create_from_type", "edit_version"};
    return names.contains(name);
}

std::optional<AgentVisual> widget(const QJsonObject& input)
{
    const auto code = Json::string(input["widget_code"]);
    if (!code)
        return std::nullopt;
    // Titles may be written like identifiers: "sales_by_month" is shown as "sales by month".
    return AgentVisual{AgentVisual::Widget{input["title"].toString().replace(u'_', u' '), *code}};
}

std::optional<AgentVisual> files(const QJsonObject& input, const std::optional<QString>& cwd)
{
    // A missing list of files is treated as an empty one and gives no visual.
    const auto paths = Lists::mapped(JsonLists::strings(input["files"]).value_or(QStringList()),
                                     [&](const QString& path) { return AgentVisual::resolve(path, cwd); });
    if (paths.isEmpty())
        return std::nullopt;
    return AgentVisual{AgentVisual::Files{paths, Json::string(input["caption"])}};
}

std::optional<AgentVisual> page(const QJsonObject& input, const QString& result)
{
    // The host is escaped so that its dots match only dots.
    static const Regex artifactLink("https://" + Regex::escape(BuildSettings::claudeWebHost)
                                    + "/(code/)?artifact/[A-Za-z0-9-]+");
    // Group 0 is the whole link; group 1 would be just the optional "code/".
    const auto link = artifactLink.capture(result, 0);
    if (!link)
        return std::nullopt;
    return AgentVisual{AgentVisual::Page{input["title"].toString(), QUrl(*link)}};
}

} // namespace

// Judges by the name alone, so it can answer before there is a result.
bool AgentVisual::shows(const QString& tool)
{
    const QString name = shortName(tool);
    return name == "show_widget" || name == "SendUserFile" || name == "Artifact" || publishes(name)
        || (tool.contains("easel") && tool.endsWith("chart"));
}

std::optional<AgentVisual> AgentVisual::of(const QString& tool, const QJsonObject& input,
                                           const std::optional<QString>& before, const QString& result,
                                           const std::optional<QString>& cwd)
{
    const QString name = shortName(tool);
    if (name == "show_widget")
        return widget(input);
    // The full name is searched for "easel", because the short name has lost that part.
    if (name == "chart" && tool.contains("easel"))
        return AgentVisual{AgentChart::of(input, before, result)};
    if (name == "SendUserFile")
        return files(input, cwd);
    // An Artifact call counts only when its result begins with "Published", while the publishing
    // tools need just a link in theirs.
    if (publishes(name) || (name == "Artifact" && result.startsWith("Published")))
        return page(input, result);
    return std::nullopt;
}

QString AgentVisual::resolve(const QString& path, const std::optional<QString>& cwd)
{
    const QString expanded = Paths::expandingHome(path);
    // An absolute path, or one that expanding the home folder made absolute, ignores the working
    // folder.
    if (expanded.startsWith(u'/'))
        return Paths::standardized(expanded);
    // Without a working folder, a relative path is placed under the root, so the result is still
    // absolute.
    return Paths::standardized(Paths::join("/", Paths::join(cwd.value_or(""), expanded)));
}

} // namespace lumvane
