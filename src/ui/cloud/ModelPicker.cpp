/*
 * Lets the user search a tool's models and choose one, which goes to the store at once. The list
 * and the search text both live in the store; from them m_choices is worked out, and the rows and
 * the note about a shortened list read only that. An error, the list and the spinner take turns,
 * as each is shown by what the store has at the moment.
 */
#include "ui/cloud/ModelPicker.h"

#include "base/Names.h"

#include "ui/kit/Kit.h"

#include <QResizeEvent>

namespace lumvane {
namespace {

using cloud::ToolModelList;
using Line = ModelChoices::Line;

constexpr int listHeight = 240;

// Headings have no model, so their title tells them apart; other lines go by the model. The kind
// in front keeps lines of different kinds distinct: heading is 0 and model is 3, so a model "abc"
// gets the key "3abc".
QString keyOf(const Line& line)
{
    return QString::number(int(line.kind)) + (line.kind == Line::Kind::heading ? line.title : line.model);
}

// At 300 matches the note is still empty; the 301st brings it up.
QString cutNote(const ModelChoices& choices)
{
    if (choices.matches <= ModelChoices::mostModels)
        return {};
    return QString("Showing %1 of %2. Search to narrow it.").arg(ModelChoices::mostModels).arg(choices.matches);
}

Text& mark(const QString& word, const Value<Color>& color, const Value<bool>& shown)
{
    return make<Text>(word, TextStyle::caption).color(color).rigid().visibleWhen(shown);
}

} // namespace

ModelPicker::ModelPicker(ComputerToolsStore& store, const Live<ComputerToolsStore::Tool>& tool,
                         const Value<QString>& computerName)
    : m_store(store)
    , m_tool(tool)
    , m_computerName(computerName)
{
    // An error hides a list that had arrived before, so the two are not shown together. The store
    // is captured by reference, since a plain [=] would try to copy it.
    const auto list = [=, &store] { return store.modelsError() ? std::nullopt : store.models(tool->id); };
    const auto asking = [=] {
        return "Asking " + Names::shown(tool->label) + " on " + Names::shown(computerName()) + " for its models…";
    };
    // Until a list arrives an empty one stands in, which leaves just the default line in
    // m_choices.
    watch(this, [=, this] { m_choices.set(ModelChoices::matching(list().value_or(ToolModelList()), m_store.query)); });
    Column{
        make<ErrorLine>([&store] { return store.modelsError(); }),
        make<IfPresent<ToolModelList>>(list, [this](Live<ToolModelList> now) { return listing(now); }),
        Row{make<Spinner>(), make<Text>(asking, TextStyle::detail)}.visibleWhen(
            [=, &store] { return !list() && !store.modelsError(); }),
    }
        .attachTo(this);
}

// It may be opened from far above, and grows when its list arrives.
void ModelPicker::resizeEvent(QResizeEvent* event)
{
    // There may be no scroll area around the picker, hence the check. Only growth scrolls;
    // shrinking leaves the view where it is. The call is queued so that it runs after this resize
    // has been handled, and Qt drops it if the picker is destroyed first.
    auto* area = Widgets::ancestor<ScrollArea>(this);
    if (area && height() > event->oldSize().height())
        QMetaObject::invokeMethod(this, [=, this] { area->reveal(this); }, Qt::QueuedConnection);
}

Child ModelPicker::listing(const Live<ToolModelList>& list)
{
    // Headings are plain text, so they can't be chosen.
    const auto row = [this](Live<Line> line) -> Child {
        if (line->kind == Line::Kind::heading)
            return make<Text>(line->title, TextStyle::label)
                .padding(Space::items, Space::items, Space::items, Space::stacked);
        return modelRow(line);
    };
    return Column{
        make<TextField>([=] { return "Search " + QString::number(list->models.size()) + " models"; }, m_store.query),
        make<Text>([=, this] { return paidNote(*list); }, TextStyle::caption),
        make<Text>([=, this] { return keyNote(*list); }, TextStyle::caption),
        make<ScrollArea>(make<KeyedList<Line>>(m_choices.of(&ModelChoices::lines), keyOf, row).lazy())
            .hugsContent()
            .maxHeight(listHeight),
        make<Text>(m_choices.of(cutNote), TextStyle::caption),
    }
        .spacing(Space::parts);
}

Child ModelPicker::modelRow(const Live<Line>& line)
{
    // Reading the kind once is enough: it is part of keyOf(), so a line of another kind has
    // another key.
    const bool free = line->kind == Line::Kind::free;
    // A tool with no model set compares as an empty string, which is also the model of the default
    // line, so that line shows "In use". Choosing it passes the same empty string to the store.
    const auto chosen = [=, this] { return m_tool->model.value_or(QString()) == line->model; };
    const auto noKey = line.of(&Line::noKey);
    Text& title =
        make<Text>(line.of(&Line::title), line->kind == Line::Kind::model ? TextStyle::code : TextStyle::compact);
    // "Free" gives way to "In use" on the chosen line, while "No key" can stand beside "In use",
    // which then turns coral.
    const Stack label =
        Row{
            title.lines(1).color([=] { return noKey() ? Theme::muted : Theme::ink; }),
            free ? Child(make<Text>(line->model, TextStyle::caption).mono().lines(1)) : Child(),
            Spacer{},
            mark("Free", Theme::grass, [=] { return free && !chosen(); }),
            mark(
                "In use", [=] { return noKey() ? Theme::coral : Theme::grass; }, chosen),
            mark("No key", Theme::gold, noKey),
        }
            .padding(Space::items, Space::tagParts)
            .fillWidth();
    Clickable& button = make<Clickable>(label, [=, this] { m_store.choose(*m_tool, line->model, m_computerName()); });
    if (noKey()) {
        button.help([this] {
            return Names::shown(m_tool->label) + " has no key for this provider on " + Names::shown(m_computerName())
                + ", so sessions with it would fail.";
        });
    }
    return button.selected(chosen).rounded(Corner::control).enabledWhen([this] { return !m_store.busy(); });
}

QString ModelPicker::paidNote(const ToolModelList& list) const
{
    // Without sign-in details there is nothing to say, just as when the tool is signed in already.
    if (!list.signIn || list.signIn->signedIn)
        return {};
    return QString("Paid %1 models show here once %2 is signed in to %1.").arg(list.signIn->label, m_computerName());
}

QString ModelPicker::keyNote(const ToolModelList& list) const
{
    // Providers that the list says nothing about give no note, rather than a claim that their keys
    // are missing.
    const QStringList keyless = list.providers ? list.providers->keys(false) : QStringList();
    if (keyless.isEmpty())
        return {};
    return "No key on " + m_computerName() + " for " + keyless.join(", ")
        + ". Those models are marked and won't run until a key is set there.";
}

} // namespace lumvane
