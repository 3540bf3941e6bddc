#include "ui/sidebar/Sidebar.h"

#include "app/AppModel.h"
#include "app/ToolsStore.h"
#include "core/agents/Pins.h"
#include "core/cloud/CloudStore.h"
#include "ui/art/Glyphs.h"
#include "ui/art/PixelGlyph.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/AccountBar.h"
#include "ui/sidebar/MachineSection.h"
#include "ui/sidebar/PinnedRows.h"
#include "ui/sidebar/ProjectsSection.h"
#include "ui/sidebar/SidebarKeys.h"
#include "ui/sidebar/SidebarSection.h"
#include "ui/sidebar/WorkspaceSections.h"

namespace lumvane {
namespace {

using Mode = AppModel::Mode;

class PageRow : public Clickable {
public:
    PageRow(const QString& title, const Value<bool>& shown, Action action, const Sprite& icon = {},
            const Value<QString>& trailing = {})
        : Clickable(std::move(action))
    {
        Row{
            icon.isEmpty() ? Child() : make<PixelGlyph>(icon, 1.5),
            make<Text>(title)
                .weight([shown] { return shown() ? QFont::DemiBold : QFont::Normal; })
                .lines(1)
                .fillWidth(),
            make<Text>(trailing, TextStyle::caption).lines(1).rigid(),
        }
            .attachTo(this);
        selected(shown).padding(8, 0).minHeight(28);
    }
};

Child pageRow(AppModel& model, const QString& title, Mode mode, const Value<QString>& trailing = {})
{
    return make<PageRow>(
        title, [&model, mode] { return model.mode() == mode; }, [&model, mode] { model.setMode(mode); }, Sprite(),
        trailing);
}

Stack header(const AppModel& model)
{
    const auto waiting = [&model] { return QString::number(model.needsYouCount()) + " need you"; };
    return Row{
        make<Text>("Lumvane").pixel().fontSize(15).fillWidth(),
        make<StatusLight>(Theme::coral).named(waiting).help(waiting).visibleWhen([&model] {
            return model.needsYouCount() > 0;
        }),
    }
        .padding(8, 4, 8, 8);
}

Stack firstRows(AppModel& model)
{
    return Column{
        make<PageRow>(
            "New session", [&model] { return model.mode() == Mode::newSession; }, [&model] { model.newSession(); },
            Glyphs::plus)
            .tip("Start a session", {}, Shortcuts::hint(Command::newSession)),
        make<PageRow>(
            "Search", false, [&model] { model.showSearch = true; }, Glyphs::magnifier)
            .tip("Search sessions", {}, Shortcuts::hint(Command::search)),
    }
        .spacing(2)
        .padding(0, 0, 0, 8);
}

Stack mainPages(AppModel& model)
{
    const auto used = [&model] {
        const auto percent = model.tools().fullest();
        return percent ? QString(QString::number(*percent) + "% used") : QString();
    };
    return Column{
        make<PageRow>(
            "Home", [&model] { return model.mode() == Mode::focus && !model.selection(); },
            [&model] { model.showHome(); }),
        pageRow(model, "Org chart", Mode::org),
        pageRow(model, "Usage", Mode::usage, used),
    }
        .spacing(2);
}

Stack pinned(AppModel& model)
{
    return Column{
        Row{make<Text>("Pinned", TextStyle::label)}.padding(8, 16, 8, 6),
        make<PinnedRows>(model),
        Column{make<Divider>()}.padding(8, 8, 8, 0),
    }
        .spacing(0)
        .visibleWhen([] { return !Pins::keys().isEmpty(); });
}

Child machines(AppModel& model)
{
    const auto section = [&model](Live<RuntimeMachine> machine) -> Child {
        return make<MachineSection>(model, machine);
    };
    return make<KeyedList<RuntimeMachine>>([&model] { return model.runtime().machines(); }, &RuntimeMachine::name,
                                           section);
}

Child workspace(AppModel& model)
{
    return make<Switcher>([&model] { return model.cloud().signedIn(); },
                          [&model](bool signedIn) { return signedIn ? make<WorkspaceSections>(model) : Child(); });
}

Child toolPages(AppModel& model)
{
    const Stack rows =
        Column{
            pageRow(model, "Coding tools", Mode::tools),
            pageRow(model, "Worktrees", Mode::worktrees),
            pageRow(model, "Relays", Mode::relays),
            pageRow(model, "Skills", Mode::skills),
            pageRow(model, "Map", Mode::map),
        }
            .spacing(2);
    return make<SidebarSection>("Tools", rows);
}

} // namespace

Sidebar::Sidebar(AppModel& model)
{
    const Stack list =
        Column{
            header(model),   firstRows(model), mainPages(model), pinned(model), make<ProjectsSection>(model),
            machines(model), workspace(model), toolPages(model),
        }
            .spacing(0)
            .padding(8, 10);
    ScrollArea& rows = make<ScrollArea>(list);
    new SidebarKeys(&rows);
    Column{rows, make<Divider>(), make<AccountBar>(model)}.spacing(0).attachTo(this);
    fillColor(Theme::bar).named("Sidebar");

    if (model.tools().states().size() != CodingAgent::all().size())
        launch(model.tools().refresh());
}

} // namespace lumvane
