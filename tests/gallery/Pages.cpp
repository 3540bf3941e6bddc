/*
 * Builds the gallery's pages from sample data and lists them, together with the two art pages,
 * under the names by which they are opened. Each page is a plain function that returns a new tree
 * of widgets. State that widgets share sits in Live values, which the lambdas copy and through
 * which a change in one widget reaches the others. Sheets, popovers and menus are made only when
 * their button is clicked, and open from that button.
 */
#include "gallery/Pages.h"

#include "core/cloud/CloudStore.h"
#include "gallery/Art.h"
#include "ui/art/OwnMessage.h"
#include "ui/kit/ChatField.h"
#include "ui/kit/FilterSheet.h"
#include "ui/kit/Kit.h"

namespace lumvane::gallery {
namespace {

// Long enough to wrap, to be cut off and to fill a sheet, which is why most pages reuse it.
const QString sentence = "Two can be removed, freeing up to 1.3 GB: no changes, every commit is in main or pushed, and "
                         "not used in the last day. Build files take 840 MB.";

// Fills the menus of two buttons and the context menu of the list rows. The item with tags and an
// ampersand shows whether a title comes out as it is written.
void fillMenu(Menu& menu)
{
    menu.item("Rename…", {}).check("Pinned", true, {}).item("<b>a&b</b>", {}).separator();
    menu.submenu("Move to", [](Menu& inner) { inner.item("Studio", {}); }).item("Stop", {}, false);
}

Child controls()
{
    // Several widgets share one value on purpose: a change to the "Off" check box also reaches the
    // segmented control and the "Keep awake" toggle, and "Delete merged branches" goes with
    // "Suggest answers".
    const Live<QString> name("api-server"), secret("hunter2"), empty, notes(sentence), theme("system");
    const Live<bool> on(true), off;
    const Live<double> size(13);
    return readingColumn(
        Column{
            make<Band>("Buttons",
                       FlowRow{
                           make<Button>("Start").primary(),
                           make<Button>("Review"),
                           make<Button>("Remove 2").danger(),
                           make<Button>("Reveal").icon(Symbol::folder),
                           make<Button>("Off").enabledWhen(false),
                           make<Button>("Off").primary().enabledWhen(false),
                           make<Button>("More").menu(fillMenu),
                           Row{make<Button>("Small").small(), make<Button>("Select none").link(),
                               make<Button>("Quiet").borderless(),
                               make<Button>("Close").borderless().iconOnly(Symbol::close).help("Close this")},
                       }
                           .padding(0, 6)),
            make<Band>("Fields",
                       Column{
                           Row{make<TextField>("Name", name), make<TextField>("Password", secret).secure(),
                               make<TextField>("user@host", empty)},
                           make<TextArea>("Notes", notes).lines(3, 6),
                           Row{make<CheckBox>("Delete merged branches", on), make<CheckBox>("Off", off), Spacer{},
                               make<Segmented<bool>>(off, Options<bool>{{false, "Removable"}, {true, "All"}})},
                       }
                           .padding(0, 6)),
            make<Band>("Rows", make<BandRow>("3 worktrees · 2.1 GB", sentence, make<Button>("Review"))),
            formSection(
                "Appearance",
                {
                    make<BandRow>("Theme", "",
                                  make<Picker<QString>>(
                                      "Theme", theme, Options<QString>{{"system", "Match system"}, {"dark", "Dark"}})),
                    make<BandRow>([=] { return QString("Terminal text size: %1").arg(*size); }, "",
                                  make<Stepper>("text size", size, 9, 28)),
                    make<BandRow>("Suggest answers", "Offers a reply while an agent waits.",
                                  make<Toggle>("Suggest answers", on)),
                    make<BandRow>("Keep awake", "", make<Toggle>("Keep awake", off)),
                })
                .padding(0, 16),
        }
            .spacing(0),
        720, 20);
}

Child texts()
{
    // A small card with a caption over a figure, used for the grid at the end of the page.
    const auto tile = [](const QString& label, const QString& figure) {
        return Column{make<SectionLabel>(label), make<Text>(figure, TextStyle::title)}.padding(12).card();
    };
    // Code, bold, struck and linked pieces stand between plain ones, so that the joins between
    // styles can be seen within one line.
    const QList<Span> spans{
        {"Run "}, {.text = "git status", .code = true}, {" and read "}, {.text = "this", .bold = true},
        {", "},   {.text = "not that", .struck = true}, {", or "},      {.text = "the guide", .link = "guide"}};
    return readingColumn(
        Column{
            Row{make<Text>("Title", TextStyle::title), make<Text>("Heading", TextStyle::heading),
                make<Text>("Strong", TextStyle::strong), make<Text>("<b>a&b</b>"),
                make<Text>("Detail", TextStyle::detail), make<Text>("Caption", TextStyle::caption),
                make<Text>("Label", TextStyle::label), make<Text>("code()", TextStyle::code)}
                .alignBaseline()
                .spacing(14),
            make<Text>(sentence).selectable(),
            make<Text>(sentence).lines(1),
            make<Text>(sentence).lines(1, Qt::ElideMiddle),
            make<Text>(sentence).lines(2).maxWidth(300),
            make<Text>(TextStyle::message).spans(spans).selectable(),
            make<ErrorLine>("The Lumvane Runtime isn't connected."),
            Row{make<StatusLight>(Theme::coral), make<StatusLight>(Theme::grass), make<StatusTag>("In use", Theme::sky),
                make<StatusTag>("3 changes", Theme::coral), make<StatusTag>("Ready to remove", Theme::grass),
                make<PixelLoader>(), make<Spinner>(), make<ProgressBar>(0.4, Theme::grass)}
                .spacing(12),
            Grid(140, 4,
                 {tile("Storage", "2.1 GB"), tile("Worktrees", "3"), tile("Docker", "840 MB"), tile("Commits", "128")}),
        }
            .spacing(14),
        720, 20);
}

// Shows the same 5000 numbers twice, as a list of rows and as a grid of cards. Both are lazy, and
// the length makes it plain when that stops working.
Child lists()
{
    // The parentheses matter: they make 5000 elements, which iota then fills with 1 to 5000, while
    // braces would make a list holding the single number 5000.
    QList<int> numbers(5000);
    std::iota(numbers.begin(), numbers.end(), 1);
    const Live<int> chosen(2);
    // Returns a function rather than a string, so that the title is read from the live number each
    // time it is asked for and follows a change of that number.
    const auto title = [](Live<int> number) { return [=] { return QString("Session %1").arg(*number); }; };
    // A click stores the row's number in the shared value and each row compares itself with it, so
    // choosing one row also unmarks the one before. At first that is row 2.
    const auto row = [=](Live<int> number) -> Child {
        return make<PageCardRow>([=] { return *chosen == *number; }, make<Text>(title(number)),
                                 [=] { chosen.set(*number); })
            .contextMenu(fillMenu);
    };
    const auto card = [=](Live<int> number) -> Child { return make<Text>(title(number)).padding(16, 32).card(); };
    return Row{
        make<ScrollArea>(make<KeyedList<int>>(numbers, std::identity(), row).lazy().padding(8)).maxWidth(240),
        make<Divider>(Qt::Vertical),
        make<ScrollArea>(make<KeyedList<int>>(numbers, std::identity(), card).grid(160).lazy().spacing(10).padding(16)),
    }
        .spacing(0);
}

Child chat()
{
    // The unfinished "@s" at the end gives the completions below something to match.
    const Live<QString> draft("Have a look at @s");
    const Live<QStringList> lines({"Why does the build fail?", sentence});
    // The draft is added before it is cleared; the other way round, an empty line would be added.
    const auto send = [=] {
        lines.set(*lines + QStringList{*draft});
        draft.set({});
    };
    // The bubble lambda copies this pointer, so the store lives for as long as the list keeps the
    // lambda, well after this function has returned.
    const auto store = std::make_shared<cloud::CloudStore>();
    const auto bubble = [=](Live<QString> line) -> Child {
        // Worked out when asked, not when the bubble is built, so a bubble stops being the last
        // once a different line is sent.
        const auto isLast = [=] { return lines->endsWith(*line); };
        return Row{Spacer{80}, make<OwnMessage>(*store, isLast, make<Text>(line, TextStyle::message).padding(14, 9))};
    };
    return Column{
        make<ScrollArea>(make<KeyedList<QString>>(lines, std::identity(), bubble).spacing(8).padding(16)).followsEnd(),
        make<ChatField>("Message Claude Code", draft, send)
            .suggestion("Yes, go ahead")
            .completions(Completions({"/review"}, {"src/main.cpp", "scripts/test", "docs/setup.md"}))
            .padding(16),
    };
}

Sheet& form()
{
    const Live<QString> host, name;
    // The sheet has to exist before its content is set, because both of its buttons are made from
    // it.
    Sheet& sheet = make<Sheet>();
    sheet.setForm("Add a machine", 480,
                  Column{make<Text>(sentence, TextStyle::detail), make<TextField>("user@host", host),
                         make<TextField>("Name", name)},
                  {sheet.cancelButton(), make<Button>("Add", sheet.dismissing()).primary().byDefault()});
    return sheet;
}

Sheet& filter()
{
    // Runs for a query and returns the matching entries. The match is case-sensitive and may be
    // anywhere in the title: "Session 1" finds 11 entries, 1 and 10 to 19, "session" finds none,
    // and an empty query finds all 99.
    const auto entries = [](const QString& query) {
        QList<FilterSheet::Entry> found;
        for (int number = 1; number < 100; ++number) {
            if (const QString title = QString("Session %1").arg(number); title.contains(query))
                found.append({title, title, "api-server", "5m", number < 3 ? Theme::sky : Theme::line});
        }
        return found;
    };
    return make<FilterSheet>(FilterSheet::Options{.placeholder = "Search sessions",
                                                  .icon = Symbol::search,
                                                  .entries = entries,
                                                  .heading = [](const QString&, qsizetype) { return "Recent"; }});
}

Child sheets()
{
    // Makes a button that hands itself to the given function, so that what opens knows where it
    // came from. The button is also the context of the connection, which therefore ends with it.
    const auto opener = [](const QString& title, std::function<void(QWidget*)> open) {
        Button* button = make<Button>(title);
        QObject::connect(button, &QAbstractButton::clicked, button, [=] { open(button); });
        return button;
    };
    // The run that saves pictures finds these buttons by their titles, so a new title here has to
    // be changed there too.
    return Row{
        opener("Form", [](QWidget* from) { form().open(from); }),
        opener("Alert", [](QWidget* from) { confirm(from, "Remove 2 worktrees?", sentence, "Remove", {}); }),
        opener("Filter", [](QWidget* from) { filter().open(from); }),
        opener("Popover",
               [](QWidget* from) {
                   Popover& popover = make<Popover>();
                   popover.setBody(make<Text>(sentence).padding(14).maxWidth(260));
                   popover.open(from);
               }),
        opener("Folder", [](QWidget* from) { FileChooser::folder(from, {"Choose a folder"}, Clipboard::copy); }),
        make<Button>("Menu").menu(fillMenu),
    }
        .padding(20);
}

} // namespace

// The list is built on the first call and lives until the program ends, so references to it and
// its entries stay valid.
const QList<Entry>& pages()
{
    // The order gives each page its index, and the names are also the labels that get clicked and
    // the names of the saved pictures.
    static const QList<Entry> all{{"Controls", controls}, {"Texts", texts},   {"Lists", lists}, {"Chat", chat},
                                  {"Sheets", sheets},     {"People", people}, {"Town", town}};
    return all;
}

} // namespace lumvane::gallery
