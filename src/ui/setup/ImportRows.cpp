/*
 * Moves between an offer to look for projects and a list of what was found, driven by one
 * optional: no value shows the offer, an empty list a short note, and anything else the choice.
 * scan() fills that optional and preselects the suggested projects in the choice shared with the
 * caller. Ticks rewrite that shared choice, and importing clears the optional, which leads back to
 * the offer.
 */
#include "ui/setup/ImportRows.h"

#include "app/tools/ToolsStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"

namespace lumvane {
namespace {

using Projects = ImportRows::Projects;

constexpr int reviewRowHeight = 30;
// The review list grows by 30 for each project up to this height: 8 projects take 240, while 9
// would need 270 and scroll within 260. The type matches that of the product, since std::min needs
// both arguments to have the same one.
constexpr qsizetype tallestReview = 260;
constexpr int tickWidth = 24;

Projects suggested(const Projects& found)
{
    return Lists::filtered(found, [](const FoundProject& project) { return project.suggested(Dates::now()); });
}

Child tick(const QString& name, const Binding<bool>& on)
{
    return Row{make<CheckBox>("", on).named(name)}.alignCenter().fixedWidth(tickWidth);
}

} // namespace

ImportRows::ImportRows(ToolsStore& tools, const Live<Projects>& chosen, Action action)
    : m_tools(tools)
    , m_chosen(chosen)
    , m_action(std::move(action))
{
    setContent(this, make<Switcher>(m_found, [this](const std::optional<Projects>& found) -> Child {
                   if (!found)
                       return offer();
                   if (found->isEmpty())
                       return Row{make<Text>("No projects found.").muted()}.minHeight(Height::lone);
                   return choice(*found);
               }));
}

QString ImportRows::count(qsizetype number, const QString& noun)
{
    return Format::plural(number, noun);
}

// Two projects with 3 and 9 sessions give "2 projects and 12 sessions". With no sessions at all,
// the second half is left out.
QString ImportRows::summary(const Projects& projects)
{
    qsizetype sessions = 0;
    for (const FoundProject& project : projects)
        sessions += project.sessions.size();
    const QString counted = count(projects.size(), "project");
    return sessions > 0 ? counted + " and " + count(sessions, "session") : counted;
}

Child ImportRows::offer()
{
    const auto listed = [this] { return m_tools.projects().size(); };
    const auto title = [listed] {
        return listed() > 0 ? count(listed(), "project") + " in the sidebar" : "Bring in your projects";
    };
    // While a scan runs, the word changes and the button is disabled. Otherwise it depends on
    // whether the sidebar lists projects already.
    const auto verb = [=, this] {
        if (*m_scanning)
            return "Looking";
        return listed() > 0 ? "Find more" : "Find my projects";
    };
    return make<BandRow>(title,
                         "Lumvane can read your Claude Code and Codex history to find the folders you work in and "
                         "your past sessions. Nothing leaves this computer.",
                         make<Button>(verb, [this] { scan(); }).enabledWhen(std::not_fn(m_scanning)));
}

Child ImportRows::choice(const Projects& found)
{
    // Made anew with each choice. The copies of this handle in the functions below share one
    // value, so the button's press also changes its title and shows the list.
    const Live<bool> reviewing;
    const auto any = [this] { return !m_chosen->isEmpty(); };
    // Ticking the box at the top chooses the suggested projects, or all found ones if none is
    // suggested, so that the tick never leaves the choice empty. With 12 found and 3 suggested it
    // chooses 3; with none suggested, 12. Unticking clears the choice.
    const auto chooseUsual = [=, this](bool on) {
        const Projects usual = suggested(found).isEmpty() ? found : suggested(found);
        m_chosen.set(on ? usual : Projects());
    };
    const auto title = [=, this] { return "Import " + (any() ? summary(*m_chosen) : "projects and their sessions"); };

    Row buttons{make<Button>([=] { return *reviewing ? "Hide" : QString("Review all %1").arg(found.size()); },
                             [reviewing] { reviewing.set(!*reviewing); })};
    if (m_action) {
        buttons.add(make<Button>("Import",
                                 [this] {
                                     // The action runs while the found list is still on show. The
                                     // choice itself isn't cleared here; the next scan replaces
                                     // it.
                                     m_action();
                                     m_found.set(std::nullopt);
                                 })
                        .primary()
                        .enabledWhen(any));
    }
    auto& rows = make<KeyedList<FoundProject>>(found, &FoundProject::path, [=, this](Live<FoundProject> project) {
                     return review(found, *project);
                 }).lazy();
    return Column{
        Row{tick("Import projects", {any, chooseUsual}),
            make<BandRow>(title, "Sessions show in the sidebar, ready to continue.", buttons)}
            .spacing(Space::group),
        make<ScrollArea>(Column{rows})
            .fixedHeight(int(std::min(found.size() * reviewRowHeight, tallestReview)))
            .visibleWhen(reviewing),
    }
        .spacing(0);
}

// The choice keeps the order of the found list, whatever the order of the clicks.
Child ImportRows::review(const Projects& found, const FoundProject& project)
{
    // Rebuilds the whole choice from the found list: this project follows the new tick and the
    // others keep theirs. With A, B and C found and A and C chosen, ticking B gives A, B, C. A
    // chosen project that isn't in the found list drops out.
    const auto choose = [=, this](bool on) {
        m_chosen.set(Lists::filtered(
            found, [&](const FoundProject& each) { return each == project ? on : m_chosen->contains(each); }));
    };
    return Row{
        tick(Names::shown(project.name()), {[=, this] { return m_chosen->contains(project); }, choose}),
        make<Text>(Names::shown(project.name())).lines(1),
        make<Text>(Paths::abbreviatingHome(project.path), TextStyle::caption).mono().lines(1, Qt::ElideMiddle),
        Spacer{},
        make<Text>(
            [lastUsed = project.lastUsed] {
                return Format::relative(lastUsed, MinuteClock::now(), Format::Relative::named);
            },
            TextStyle::caption)
            .rigid(),
    }
        .spacing(Space::group)
        .padding(0, 0, Space::group, 0)
        .minHeight(reviewRowHeight)
        .fillWidth();
}

void ImportRows::scan()
{
    // A second call during a scan does nothing. The flag falls last, after the found list and its
    // preselection are both in place.
    if (*m_scanning)
        return;
    m_scanning.set(true);
    m_scope.run(m_tools.findNewProjects(), [this](const Projects& found) {
        m_found.set(found);
        m_chosen.set(suggested(found));
        m_scanning.set(false);
    });
}

} // namespace lumvane
