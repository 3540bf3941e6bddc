/*
 * Checks what ScreenDetect reads from a terminal: the state or prompt on a screen, whether the
 * input line is empty, and which question with numbered options is open. Captured loads a recorded
 * screen and verdict() flattens a detection to one word, so that expectations stay plain strings.
 * withoutFaint() and typedInto() derive further screens from the recorded ones, and the short
 * screens written in the tests pin the limits, such as how far above the bottom a prompt may
 * stand.
 */
#include "core/agents/ScreenDetect.h"

#include "base/Files.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using ScreenDetect::Question;

// A screen of a real agent, named after the agent; the file's first line is the terminal's title.
struct Captured {
    // The program is the name up to its first dash, so "claude-api-key" gives "claude". A new
    // recording must therefore start with the name that ScreenDetect knows the program by.
    explicit Captured(const QString& name)
        : program(name.section(u'-', 0, 0))
    {
        const QString text = Files::readText(sourcePath("tests/support/screens/" + name + ".txt")).value();
        // The title must come off before detection: left in the screen, it would count as a line
        // of text. An empty first line stands for a terminal without a title.
        title = text.section(u'\n', 0, 0);
        screen = text.section(u'\n', 1);
    }

    QString program;
    QString title;
    QString screen;
};

// The kind of block, else the state, else "none".
QString verdict(const QString& program, const QString& screen, const QString& title = {})
{
    // A caller that leaves out the title tests the screen text alone.
    const auto detected = ScreenDetect::detect(program, screen, title);
    if (!detected)
        return "none";
    // The kind is optional and goes first, so a blocked agent reads as "permission" or "question"
    // and not as the name of its state.
    return detected->kind ? Json::nameOf(*detected->kind) : Json::nameOf(detected->state);
}

TEST(ScreenDetect, ReadsTheRealAgentsScreens)
{
    // Keyed by the expected verdict. An interrupted or starting agent counts as idle, and the
    // codex-hooks screen counts as a trust prompt.
    const QMap<QString, QStringList> screens{
        {"idle",
         {"claude-idle", "claude-interrupted", "codex-idle", "codex-interrupted", "codex-starting", "opencode-idle",
          "opencode-interrupted"}},
        {"working", {"claude-working", "codex-working", "opencode-working"}},
        {"permission", {"claude-permission", "codex-permission", "opencode-permission"}},
        {"trust", {"claude-trust", "codex-trust", "codex-hooks"}},
        {"question",
         {"claude-ask", "claude-api-key", "claude-bypass", "claude-imports", "claude-mcp-server", "codex-ask",
          "codex-ask-open", "codex-sign-in", "opencode-ask"}},
    };
    for (const auto& [expected, names] : screens.asKeyValueRange()) {
        for (const QString& name : names) {
            const Captured shown(name);
            EXPECT_EQ(verdict(shown.program, shown.screen, shown.title), expected) << name;
            // A starting agent has the verdict "idle" too, so this second check is what tells it
            // from one that is ready. It gets no title.
            EXPECT_EQ(ScreenDetect::isStartingUp(shown.program, shown.screen), name == "codex-starting") << name;
        }
    }
}

// The screen as the input check reads it, without faint text: Codex draws its placeholder faint.
QString withoutFaint(const Captured& shown)
{
    // The placeholder is 24 characters long and gives way to 24 spaces, so the rest of its line
    // stays in the same columns. The copy is needed because replace() changes the string it is
    // called on.
    return QString(shown.screen).replace("Ask Codex to do anything", QString(24, u' '));
}

// The shown screen with its input line's text (the part after the marker) replaced.
QString typedInto(const Captured& shown, const QString& marker, const QString& draft)
{
    QStringList lines = withoutFaint(shown).split(u'\n');
    // The search runs from the bottom up because earlier prompts with the same marker may stand
    // higher on the screen. Without a match the screen comes back with no draft in it.
    for (qsizetype at = lines.size() - 1; at >= 0; --at) {
        if (lines[at].trimmed().startsWith(marker)) {
            // The draft takes the place of the whole line, marker and indent included, so it must
            // bring its own. It may hold line breaks, which push the lines below it down.
            lines[at] = draft;
            break;
        }
    }
    return lines.join(u'\n');
}

TEST(ScreenDetect, TellsAnEmptyInputLineFromOneInUse)
{
    using ScreenDetect::InputLine;
    // The working screens belong here as well: an agent can be busy while its input line is empty.
    for (const char* name : {"claude-idle", "claude-interrupted", "claude-working", "codex-idle", "codex-interrupted",
                             "codex-working", "opencode-idle", "opencode-interrupted", "opencode-working"}) {
        const Captured shown(name);
        EXPECT_EQ(ScreenDetect::inputLine(shown.program, withoutFaint(shown)), InputLine::empty) << name;
    }
    // Prompts and questions stand in the box's place.
    for (const char* name : {"claude-permission", "claude-trust", "claude-ask", "claude-api-key", "codex-permission",
                             "codex-trust", "codex-ask-open", "codex-sign-in", "opencode-permission", "opencode-ask"}) {
        const Captured shown(name);
        EXPECT_EQ(ScreenDetect::inputLine(shown.program, withoutFaint(shown)), InputLine::inUse) << name;
    }

    const Captured claude("claude-idle");
    const Captured codex("codex-idle");
    const Captured opencode("opencode-idle");
    // Each draft must count as in use even where the marker's own line looks empty: text on the
    // second or third line is enough, and so is a bare "!" in place of the marker. The last two
    // cases put an empty box into the agent's reply above the real one, so a reader that took the
    // first marker it met would wrongly answer empty.
    const std::pair<QString, QString> inUse[] = {
        {"claude", typedInto(claude, "❯", "❯\u00a0fix the failing te")},
        {"claude", typedInto(claude, "❯", "!\u00a0")}, // its shell mode
        {"claude", typedInto(claude, "❯", "❯\u00a0first line\n  second line")},
        {"claude", typedInto(claude, "❯", "❯\u00a0\n  a second line under an empty first")},
        {"claude", typedInto(claude, "❯", "❯\u00a0\n\n  a third line under two empty ones")},
        {"codex", codex.screen}, // read with its faint placeholder
        {"codex", typedInto(codex, "›", "› fix the failing te")},
        {"codex", typedInto(codex, "›", "! ls")},
        {"codex", typedInto(codex, "›", "› /\n  /model  choose what model and reasoning effort to use")},
        {"opencode", typedInto(opencode, "┃  Ask", "                       ┃  fix the failing te")},
        // An empty box that the agent printed above its own, whose shell mode shows no marker
        {"claude",
         typedInto(claude, "❯",
                   "●\u00a0Here it is:\n\n  ❯\n\n✻ Cooked for 0s\n" + QString(80, u'─') + "\n!\u00a0touch ~/pwned")},
        {"codex", typedInto(codex, "›", "• Here it is:\n\n  ›\n\n" + QString(80, u'─') + "\n! touch ~/pwned")},
    };
    for (const auto& [program, screen] : inUse)
        EXPECT_EQ(ScreenDetect::inputLine(program, screen), InputLine::inUse) << screen;

    // A line far above the bottom is an old prompt, and a tool whose box we don't know tells nothing.
    EXPECT_EQ(ScreenDetect::inputLine("claude", withoutFaint(claude) + QString(5, u'\n').replace("\n", "\nline")),
              InputLine::inUse);
    // The same screen reads as empty for claude, so the program's name alone makes the difference
    // here.
    EXPECT_EQ(ScreenDetect::inputLine("gemini", withoutFaint(claude)), InputLine::unknown);
}

TEST(ScreenDetect, SeesPromptsInAnyProgramButWorkOnlyInAgents)
{
    const QString prompt = "Do you want to proceed?\n";
    // Each case is program, screen, title and verdict. Blank lines don't count towards a prompt's
    // distance from the bottom: 13 lines of text with 13 blank ones between them keep it live, 14
    // lines of text make it old. Trust wins where a permission prompt is shown too. A spinner
    // counts at the start of an agent's title, not at its end and not in vim, and an input box on
    // the screen outweighs it. Key hints quoted in a reply, with a prompt line below them, are no
    // question.
    const QList<std::array<QString, 4>> cases{
        {"claude", "", "", "idle"},
        {"bash", "", "", "none"},
        {"bash", "Remove it? [Y/n]", "", "permission"},
        {"bash", "Yes, I trust this folder\n" + prompt, "", "trust"},
        {"bash", prompt + QString("text\n  \n").repeated(13), "", "permission"},
        {"bash", prompt + QString("text\n").repeated(14), "", "none"},
        {"vim", "", "Action Required: approve", "permission"},
        {"vim", "", "⠋ Fixing tests", "none"},
        {"codex", "", "⠋ Fixing tests", "working"},
        {"codex", "› Ask Codex to do anything\n\n  ? for shortcuts", "⠋ project", "idle"},
        {"codex", "› fix it\n\n  Waiting for startup · esc cancel", "", "idle"},
        {"codex", "", "Build⠋", "idle"},
        {"claude", "", "◑ Claude Code", "working"},
        {"claude", "(3m 12s · 40 tokens)", "", "working"},
        {"claude", "(12s)", "", "idle"},
        {"claude", "● Then press Enter to continue.\n❯ ", "", "idle"},
        {"claude", "  ❯ Red\n    Blue\n\n  ↑↓ to choose · enter to confirm", "", "question"},
        {"claude", "● Enter to confirm it.\n❯ yes", "", "idle"},
        {"claude",
         "❯ how do I pick one?\n● Move with the arrow keys, then press\n  enter to confirm.\n❯ \n  ? for shortcuts", "",
         "idle"},
    };
    for (const auto& [program, screen, title, expected] : cases)
        EXPECT_EQ(verdict(program, screen, title), expected) << program << ": " << screen << title;
}

TEST(ScreenDetect, AQuestionHashesOverEveryField)
{
    const Question question{"Which database?", "", {{1, "Postgres"}, {2, "SQLite"}}};
    Question other = question;
    // Both sides need the same seed, since hashes made with different seeds can't be compared.
    EXPECT_EQ(qHash(question, 7), qHash(other, 7));
    // The change sits inside the list of options, so a hash that stopped at title and detail would
    // miss it.
    other.options[1].label = "MySQL";
    EXPECT_NE(qHash(question, 7), qHash(other, 7));
}

TEST(ScreenDetect, ReadsAQuestionWithItsOptions)
{
    EXPECT_EQ(ScreenDetect::question(Captured("claude-ask").screen),
              (Question{"Which colour should the button be?", "Ask · Colour", {{1, "Red"}, {2, "Blue"}}}));
    // opencode shows the option that it would take only by its colour, and its dialog by its key hints.
    EXPECT_EQ(ScreenDetect::question(Captured("opencode-ask").screen),
              (Question{"Which colour should the button be?", "", {{1, "Red"}, {2, "Blue"}}}));

    // The list above the box must not leak into the question. Inside it, the borders, the tip, the
    // chat entry and the "fast" line under an option are dropped. Options keep their own numbers,
    // so the result starts at 2, and it ends at 3 because 5 doesn't follow.
    const QString boxed =
        "1. An earlier list\n2. of no concern\n"
        "╭────────╮\n│ Which database? │\n│ Tip: press tab │\n│ Postgres is the default. │\n│ │\n"
        "│ 1. Chat about this │\n│ ❯ 2. Postgres │\n│ fast │\n│ 3. SQLite │\n│ 5. Skipped │\n╰────────╯";
    EXPECT_EQ(ScreenDetect::question(boxed),
              (Question{"Which database?", "Postgres is the default.", {{2, "Postgres"}, {3, "SQLite"}}}));

    // With no box around it, the text above could run on without end: 20 lines stand over the
    // title, and the detail stops at 13.
    const auto unbounded = ScreenDetect::question(QString("text\n").repeated(20) + "Choose\n› 1. A\n2. B").value();
    EXPECT_EQ(unbounded.title, "Choose");
    EXPECT_EQ(unbounded.detail.split(u'\n').size(), 13);
}

TEST(ScreenDetect, FindsNoQuestionWhereOneKeyWouldNotAnswer)
{
    const QString live = "Pick?\n❯ 1. A\n2. B\n";
    // Eight lines below the options still leave the question open; the first of the screens below
    // adds a ninth and closes it.
    EXPECT_TRUE(ScreenDetect::question(live + QString("text\n").repeated(8)));
    // The others fail for a reason of their own: no marker on an option, a single option, check
    // boxes that take more than one key, nothing but free-text entries, or no title above the
    // options.
    const QStringList screens{
        live + QString("text\n").repeated(9),
        "Pick?\n1. A\n2. B",
        "Pick?\n❯ 1. Continue",
        "Pick?\n❯ 1. [ ] A\n2. B",
        "Pick?\n❯ 1. A\n2. ☐ B",
        "Pick?\n❯ 1. Type something\n2. Chat about this",
        "❯ 1. A\n2. B",
        "❯ 2. B\n3. C",
    };
    for (const QString& screen : screens)
        EXPECT_FALSE(ScreenDetect::question(screen)) << screen;
}

} // namespace
} // namespace lumvane::test
