/*
 * Takes stock of the skills under the home folder and of which agents have each one. A scan reads
 * the shared folder first, then the folders of the agents that are present, and merges what it
 * finds by folder name into one record per skill. The inventory's queries then compare the agent
 * ids in those records with the present agents. Summaries come from a small reader of the
 * manifest's front matter, not a full YAML parser.
 */
#include "core/skills/Skills.h"

#include "base/Files.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/skills/SkillsLog.h"

#include <QMap>

namespace lumvane::Skills {
namespace {

QString manifestOf(const QString& folder)
{
    return Paths::join(folder, "SKILL.md");
}

// A file that isn't UTF-8 can't be read: it gives no summary and names no skills.
std::optional<QString> utf8Text(const QString& path)
{
    const auto bytes = Files::read(path);
    return bytes && bytes->isValidUtf8() ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

// A manifest that can't be read still gives a skill, with an empty summary.
Skill readSkill(const QString& folder, const QString& name, bool isShared)
{
    const QString path = Paths::join(folder, name);
    return {name, summary(utf8Text(manifestOf(path)).value_or(QString())), Paths::resolved(path), isShared};
}

bool isFence(const QString& line)
{
    return Lines::trimmed(line) == "---";
}

bool isIndented(const QString& line)
{
    return line.startsWith(u' ') || line.startsWith(u'\t');
}

QString unquoted(const QString& text)
{
    // Both ends must be the same quote, and the length test keeps a lone quote from counting as a
    // pair.
    const bool quoted = text.size() >= 2 && text.front() == text.back() && QStringView(u"\"'").contains(text.front());
    return quoted ? text.sliced(1).chopped(1) : text;
}

} // namespace

std::optional<QString> Agent::linkFolder() const
{
    // Only the first folder decides. Codex lists the shared folder first and needs no links, while
    // Grok's go to .grok/skills although it reads .claude/skills too.
    return folders.isEmpty() || folders.first() == shared ? std::nullopt : std::optional(folders.first());
}

QString Agent::tool() const
{
    return id == u"cursor" ? QStringLiteral("cursor-agent") : id;
}

QList<Skill> Inventory::skillsOf(const Agent& agent) const
{
    return Lists::filtered(skills, [&](const Skill& skill) { return skill.agents.contains(agent.id); });
}

QList<Agent> Inventory::missing(const Skill& skill) const
{
    // Covers just the agents that the scan found present, so one that isn't installed never makes
    // a gap.
    return Lists::filtered(agents, [&](const Agent& agent) { return !skill.agents.contains(agent.id); });
}

QList<Skill> Inventory::gaps() const
{
    return Lists::filtered(skills, [&](const Skill& skill) { return !missing(skill).isEmpty(); });
}

// Not the coding tools' catalog: it holds agents that Lumvane doesn't run (Hermes), and names Cursor's and Grok's by
// the folders they keep rather than by their programs.
const QList<Agent>& known()
{
    // Order matters in two ways: an agent's first folder is where its links go, and for a skill
    // that isn't shared, the earliest agent here that has it supplies the path and summary.
    static const QList<Agent> agents{
        {"claude", "Claude Code", ".claude", {".claude/skills"}},
        {"codex", "Codex", ".codex", {shared, ".codex/skills"}},
        {"cursor", "Cursor", ".cursor", {".cursor/skills"}},
        {"agy", "Antigravity", ".gemini/antigravity", {".gemini/antigravity/skills"}},
        {"opencode", "OpenCode", ".config/opencode", {".config/opencode/skills"}},
        {"hermes", "Hermes", ".hermes", {".hermes/skills"}, ".hermes/skills/.bundled_manifest"},
        {"grok", "Grok", ".grok", {".grok/skills", ".claude/skills"}},
        {"pi", "Pi", ".pi", {".pi/agent/skills"}},
    };
    return agents;
}

QList<Agent> present(const QString& home, const QList<Agent>& agents)
{
    CALLED_ON(worker);
    return Lists::filtered(agents, [&](const Agent& agent) { return Files::exists(Paths::join(home, agent.root)); });
}

Inventory scan(const QString& home, const QList<Agent>& agents)
{
    CALLED_ON(worker);
    QMap<QString, Skill> skills;
    const QString sharedFolder = Paths::join(home, shared);
    // The shared folder goes first so that its copy supplies the record, and agents' entries of
    // the same name only add their ids to it.
    for (const QString& name : skillNames(sharedFolder))
        skills.insert(name, readSkill(sharedFolder, name, true));

    const QList<Agent> here = present(home, agents);
    for (const Agent& agent : here) {
        const QSet<QString> bundled = bundledNames(agent, home);
        for (const QString& relative : agent.folders) {
            const QString folder = Paths::join(home, relative);
            for (const QString& name : skillNames(folder)) {
                // A bundled skill gets no record of its own from the agent that ships it. If the
                // name is already known, from the shared folder or an earlier agent, the agent is
                // still counted as having it below.
                if (!skills.contains(name) && !bundled.contains(name))
                    skills.insert(name, readSkill(folder, name, false));
                // The test is needed because operator[] would insert an empty skill for a bundled
                // name that was skipped above.
                if (skills.contains(name))
                    skills[name].agents.insert(agent.id);
            }
        }
    }
    // The map is ordered by plain string comparison, so the list is sorted again as the user's
    // language expects.
    return {here, Lists::sorted(skills.values(), [](const Skill& left, const Skill& right) {
                return Strings::compareLocalized(left.name, right.name) < 0;
            })};
}

bool isSkill(const QString& folder)
{
    return Files::exists(manifestOf(folder));
}

QStringList skillNames(const QString& folder)
{
    return Lists::filtered(Files::listAsStored(folder), [&](const QString& name) {
        // Hidden entries are left out even when they hold a manifest.
        return !name.startsWith(u'.') && isSkill(Paths::join(folder, name));
    });
}

QSet<QString> bundledNames(const Agent& agent, const QString& home)
{
    if (!agent.bundled)
        return {};
    QSet<QString> names;
    for (const QString& line : Lines::split(utf8Text(Paths::join(home, *agent.bundled)).value_or(QString()))) {
        // The name is what stands before the first colon: "pdf:1a2b" gives "pdf". Blank lines give
        // no pieces and are passed over.
        if (const QStringList pieces = line.split(u':', Qt::SkipEmptyParts); !pieces.isEmpty())
            names.insert(pieces.first());
    }
    return names;
}

QString summary(const QString& frontMatter)
{
    static const QString key = "description:";
    static const QStringList blockMarkers{"|", ">", "|-", ">-"};

    const QStringList lines = Lines::split(frontMatter, Qt::KeepEmptyParts);
    // value(0) gives an empty string when there are no lines, which is no fence. Past this point
    // there is at least one line, so begin() + 1 is valid.
    if (!isFence(lines.value(0))) {
        qCDebug(skillsLog) << "Skills: skipped the summary of a manifest without front matter";
        return {};
    }
    // Without a closing fence this is the end of the text, and the whole of it is searched.
    const auto end = std::find_if(lines.begin() + 1, lines.end(), isFence);
    // The key must start the line, so an indented "description:" under another key doesn't match.
    auto line = std::find_if(lines.begin(), end, [](const QString& text) { return text.startsWith(key); });
    if (line == end)
        return {};

    QStringList pieces;
    // A block marker is syntax, not text. "description: >" followed by "  Reads" and "  files."
    // gives "Reads files.", and a plain value keeps its own line as the first piece.
    if (const QString value = Lines::trimmed(line->sliced(key.size())); !blockMarkers.contains(value))
        pieces.append(value);
    // The value goes on until the first line that isn't indented, or the closing fence.
    for (++line; line != end && isIndented(*line); ++line)
        pieces.append(Lines::trimmed(*line));
    // Quotes come off after joining, since a quoted value may open on one line and close on
    // another.
    return unquoted(pieces.join(u' '));
}

} // namespace lumvane::Skills
