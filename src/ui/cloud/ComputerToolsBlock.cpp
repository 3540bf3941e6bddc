/*
 * Shows the coding tools a computer reports and lets the user update them, choose a model or sign
 * in. The view owns the store and loads its report when the computer is online or Refresh is
 * pressed; the tool cards are built from the answer. All buttons act through that one store, whose
 * busy tool and chosen tool decide which card shows a spinner or the model picker.
 */
#include "ui/cloud/ComputerToolsBlock.h"

#include "base/Lists.h"
#include "base/Names.h"
#include "base/Url.h"
#include "platform/Links.h"
#include "ui/cloud/ComputerParts.h"
#include "ui/cloud/FailingCard.h"
#include "ui/cloud/ModelPicker.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using cloud::SignIn;

// The address comes from another computer, which must not open files or applications here.
void openKeyPage(const SignIn& signIn)
{
    // An address that fails the check is ignored without a message.
    if (const QUrl url(signIn.url); Url::isWeb(url))
        Links::open(url);
}

} // namespace

// The store gets the computer's id once, so it keeps asking the same computer for as long as the
// block lives.
ComputerToolsBlock::ComputerToolsBlock(const CloudNeeds& needs, const Live<cloud::Computer>& computer)
    : m_computer(computer)
    , m_store(needs, computer->id)
{
    const auto load = [this] { launch(m_store.report.load()); };
    // Loads at once if the computer is already online, and otherwise when it comes online. A
    // report that has arrived is kept when the connection drops and returns, so coming back
    // doesn't load it again; Refresh does.
    onChange(
        this, computer.of(&cloud::Computer::online),
        [=, this](bool online) {
            if (online && !m_store.report.arrived)
                load();
        },
        Initially::call);

    // The card about failing sessions stands outside the answer, because it is worked out from the
    // computer's sessions and not from the tools report. It can therefore show while the computer
    // is offline or the tools are still being checked.
    Column{
        ComputerParts::header("Coding tools", computer, m_store.report, load),
        make<IfPresent<FailingCard::Failing>>(
            [=] { return FailingCard::failing(computer->sessions); },
            [this](Live<FailingCard::Failing> streak) -> Child { return make<FailingCard>(m_store, streak); }),
        ComputerParts::answer(
            computer, m_store.report, "tools",
            [=] { return "Checking the tools on " + Names::shown(computer->name) + "…"; }, [this] { return tools(); }),
    }
        .spacing(Space::parts)
        .attachTo(this);
}

QString ComputerToolsBlock::detail(const Tool& tool)
{
    QStringList parts{tool.version ? "Version " + *tool.version : "Installed"};
    if (tool.outdated())
        parts.first() += " (" + *tool.latest + " is out)";
    if (tool.signedIn == false)
        parts << "Not signed in";
    // A tool without a runtime gets no model part at all; one with a runtime but no chosen model
    // is said to use its own default.
    if (tool.runtime)
        parts << "Model: " + tool.model.value_or("the tool's own default");
    return parts.join(" · ");
}

Child ComputerToolsBlock::tools()
{
    // Reads the report's answer, so tools() is meant to be called as the build function of
    // ComputerParts::answer, which does so once a report has arrived.
    const auto installed = [this] { return Lists::filtered(m_store.report.answer().tools, &Tool::installed); };
    return Column{
        make<Text>([this] { return "Linked with lumvane up · Lumvane CLI " + m_store.report.answer().cli; },
                   TextStyle::caption),
        make<Text>(m_store.note, TextStyle::detail).color(Theme::grass),
        make<KeyedList<Tool>>(installed, &Tool::id, [this](Live<Tool> tool) { return toolRow(tool); })
            .spacing(Space::parts),
    }
        .spacing(Space::parts);
}

Child ComputerToolsBlock::toolRow(const Live<Tool>& tool)
{
    // Looks at the whole store: while one tool is busy, the Model button is disabled on every
    // card, but the spinner shows only on the card whose id the store is busy with.
    const auto idle = [this] { return !m_store.busy(); };
    // The store holds one chosen tool, so opening the models of a second tool closes the picker of
    // the first.
    const auto open = [=, this] { return m_store.choosing() == tool->id; };
    return Column{
        ComputerParts::statusLine([=] { return tool->signedIn == false ? Theme::gold : Theme::grass; },
                                  [=] { return Names::shown(tool->label); }, tool.of(detail), false, 0)
            .add(make<Spinner>().visibleWhen([=, this] { return m_store.busy() == tool->id; }))
            .add(make<Button>([=] { return open() ? "Close" : "Model"; },
                              [=, this] { open() ? m_store.closeModels() : m_store.openModels(*tool); })
                     .rigid()
                     .enabledWhen(idle)
                     .visibleWhen([=] { return tool->runtime && tool->listsModels; }))
            .add(ComputerParts::updateButton(m_store, tool).primary()),
        make<IfPresent<SignIn>>(tool.of(&Tool::signIn), [this](Live<SignIn> signIn) { return signInLine(signIn); }),
        make<Switcher>(open,
                       [=, this](bool shown) {
                           // The picker exists only while its card is open; closing puts an empty
                           // child in its place.
                           return shown ? Child(make<ModelPicker>(m_store, tool, m_computer.of(&cloud::Computer::name)))
                                        : Child();
                       }),
    }
        .padding(Space::rows)
        .card();
}

Child ComputerToolsBlock::signInLine(const Live<SignIn>& signIn)
{
    // Decides between two ways to sign in. On this Mac a button opens a terminal with the command;
    // for another computer the command can only be copied, and a hint tells where to run it.
    const auto here = [this] { return m_store.isThisMac(); };
    // The note goes to the store, whose text tools() shows above the list, and not into this card.
    const auto copy = [=, this] {
        Clipboard::copy(signIn->command);
        m_store.note =
            "Copied. Run it on " + Names::shown(m_computer->name) + " and paste the key there, then press Refresh.";
    };
    const auto hint = [=, this] {
        return "On " + Names::shown(m_computer->name) + ", run " + signIn->command + " and paste the key from "
            + signIn->url + ". Keys stay on the computer they're for, so Lumvane doesn't send them.";
    };
    // The confirmation and the offer to sign in are both built here, and signedIn shows one of
    // them at a time, so a new report can switch between them.
    return Column{
        make<Text>([=] { return "Signed in to " + Names::shown(signIn->label); }, TextStyle::caption)
            .color(Theme::grass)
            .visibleWhen(signIn.of(&SignIn::signedIn)),
        Column{
            make<Text>(
                [=] {
                    return "Not signed in to " + Names::shown(signIn->label) + ". Signing in adds " + signIn->unlocks
                        + '.';
                },
                TextStyle::compact),
            Row{
                make<Button>("Get a Key", [=] { openKeyPage(*signIn); }),
                make<Button>("Sign In Here", [=, this] { m_store.signInHere(*signIn); })
                    .primary()
                    .help([=] { return "Opens a terminal running " + signIn->command + ", where you paste the key."; })
                    .visibleWhen(here),
                make<Button>("Copy Command", copy).visibleWhen(std::not_fn(here)),
            },
            make<Text>(hint, TextStyle::caption).selectable().visibleWhen(std::not_fn(here)),
        }
            .spacing(Space::parts)
            .visibleWhen([=] { return !signIn->signedIn; }),
    };
}

} // namespace lumvane
