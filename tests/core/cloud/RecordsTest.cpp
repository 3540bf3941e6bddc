#include "core/cloud/BoardTask.h"
#include "core/cloud/ChatRoom.h"
#include "core/cloud/ChatRow.h"
#include "core/cloud/CloudAgent.h"
#include "core/cloud/Computer.h"
#include "core/cloud/ComputerTools.h"
#include "core/cloud/ConnectLink.h"
#include "core/cloud/LiveAgents.h"
#include "core/cloud/OrgChart.h"
#include "core/cloud/Runtimes.h"
#include "core/cloud/SessionDetail.h"
#include "core/cloud/ShortAgo.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/TranscriptPage.h"
#include "core/cloud/Workspace.h"

#include "base/Lists.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using namespace cloud;
using Level = ComputerHealth::Level;
using Line = std::optional<QString>;

// A fixed moment in UTC that the tests pass in as the present, so no age depends on the real
// clock.
const QDateTime noon = *Dates::parseISO("2026-03-01T12:00:00Z");

// Pads the decimal number to the twelve digits of a UUID's last group, so id(1) ends in
// 000000000001. Distinct numbers give distinct ids, and the result is readable in a failure
// message.
Uuid id(int number)
{
    return *Uuid::parse("abcdef00-0000-4000-8000-" + QString::number(number).rightJustified(12, u'0'));
}

template <typename Record>
Record read(const QByteArray& text)
{
    // Uses the client's own decoder, so key spelling and date parsing are tested as SupabaseClient
    // sets them. A reply that can't be read throws.
    return Json::read<Record>(text, SupabaseClient::decoder);
}

TEST(CloudLabels, NameWorkspacesAndRuntimes)
{
    // "Personal" with a capital is not the word "personal", so this workspace keeps its own name.
    // The next but one has the exact word and loses its name to the fixed label.
    const Workspace team{id(1), "Team", "Personal", {}, true};
    EXPECT_EQ(team.label(), "Team");
    EXPECT_EQ(team.settingsPath(), "/w/abcdef00-0000-4000-8000-000000000001/settings#team");
    EXPECT_EQ((Workspace{id(1), "Mine", "personal"}.label()), "Personal workspace");
    // These four words let a task go. Any other word tried below holds it, including an empty one
    // and "Open" in the wrong case, so an unknown status errs on the side of held.
    for (const char* status : {"open", "done", "archived", "approved"})
        EXPECT_FALSE(BoardTask{.status = Word<BoardTask::Status>(status)}.held()) << status;
    for (const char* status : {"", "Open", "in_progress"})
        EXPECT_TRUE(BoardTask{.status = Word<BoardTask::Status>(status)}.held()) << status;

    // What follows "custom:" is shown untouched, even when empty. Other unknown names are split at
    // underscores and each word gets one capital with the rest lowered, so new_AI_tool gives "New
    // Ai Tool".
    const std::pair<const char*, const char*> runtimes[]{{"town", "Coordinator"},
                                                         {"custom:my_Bot", "my_Bot"},
                                                         {"custom:", ""},
                                                         {"new_AI_tool", "New Ai Tool"},
                                                         {"VSCODE", "Vscode"}};
    for (const auto& [runtime, label] : runtimes)
        EXPECT_EQ(Runtimes::label(runtime), label);
}

TEST(CloudLabels, AnAgentsHealthOutranksItsActivity)
{
    // The label and needsYou are decided apart: a silent agent that waits for its owner reads
    // "Asleep" yet still needs you, while a paused one that is blocked doesn't. "late" leaves the
    // activity visible, and the capitalised "Working" is an unknown word that falls back to
    // "Idle".
    const struct {
        const char* health;
        const char* activity;
        bool seen;
        const char* label;
        bool needsYou;
    } cases[]{
        {"paused", "blocked", false, "Paused", false},
        {"new", "working", false, "Not checked in yet", false},
        {"silent", "waiting_for_owner", true, "Asleep", true},
        {"late", "blocked", true, "Blocked", true},
        {"healthy", "waiting_for_owner", true, "Needs you", true},
        {"healthy", "Working", true, "Idle", false},
    };
    for (const auto& [health, activity, seen, label, needsYou] : cases) {
        const CloudAgent agent{.health = Word<CloudAgent::Health>(health),
                               .activity = Word<CloudAgent::Activity>(activity),
                               .lastSeenAt = seen ? std::optional(noon) : std::nullopt};
        EXPECT_EQ(agent.stateLabel(), label);
        EXPECT_EQ(agent.needsYou(), needsYou) << label;
    }
}

TEST(CloudLabels, AComputerTellsItsLoadOrItsAge)
{
    Computer computer;
    EXPECT_EQ(computer.stateLine(noon), "Hasn't run lumvane up yet");
    computer.lastSeenAt = noon.addSecs(-90);
    // A failed session is no load, so the line still tells the age. Ninety seconds are cut to
    // whole minutes, giving 1.
    computer.sessions = {{.status = SessionRow::Status::failed}};
    EXPECT_EQ(computer.stateLine(noon), "Last seen 1 min ago");
    using enum SessionRow::Status;
    // Once something runs or waits, the load replaces the age. The failed session is still in the
    // list and is not counted, and running comes first although a queued session precedes it.
    computer.sessions += {{.status = queued}, {.status = running}, {.status = queued}};
    EXPECT_EQ(computer.stateLine(noon), "1 running, 2 waiting");

    // Ages round down at each unit: 3599 s is 59 min and 86,399 s is 23 h. A negative age, from a
    // clock that runs ahead, reads "just now" instead of a minus figure.
    const std::pair<int, const char*> ages[]{{-3600, "just now"}, {59, "just now"},     {3599, "59 min ago"},
                                             {3600, "1 h ago"},   {86'399, "23 h ago"}, {172'800, "2 d ago"}};
    for (const auto& [seconds, text] : ages)
        EXPECT_EQ(shortAgo(noon.addSecs(-seconds), noon), text);

    // The task outranks the goal, and the goal outranks the note. A text that is set but empty
    // still counts as the title; "Session" appears when nothing is set.
    EXPECT_EQ((SessionRow{.note = "n", .goal = "g", .task = "t"}.title()), "t");
    EXPECT_EQ((SessionRow{.note = "n", .goal = "g"}.title()), "g");
    EXPECT_EQ((SessionRow{.note = "", .task = ""}.title()), "");
    EXPECT_EQ(SessionRow().title(), "Session");
}

TEST(CloudLabels, ASessionSumsUpItsUsage)
{
    // An empty model name adds no part, and with no parts there is no usage line at all.
    EXPECT_FALSE((SessionDetail{.model = ""}.usage()));
    EXPECT_EQ((SessionDetail{.outputTokens = 999}.usage()), "999 tokens");
    // 1,234,567 millionths of a dollar show as $1.23. The tokens are summed before they are cut to
    // thousands: 600 + 1399 = 1999 gives 1k, not 2k.
    EXPECT_EQ((SessionDetail{.costMicros = 1'234'567, .inputTokens = 600, .outputTokens = 1399, .model = "m"}.usage()),
              "$1.23 · 1k tokens · m");
    // The sum is one more than a signed 64-bit integer holds, so a plain addition would overflow.
    // The figure must stay positive and huge.
    EXPECT_EQ((SessionDetail{.inputTokens = INT64_MAX, .outputTokens = 1}.usage()), "9223372036854775k tokens");
    // A status outside the known ones is shown in its own words with capitals, so a new status
    // from the server stays readable.
    EXPECT_EQ((SessionDetail{.status = Word<SessionRow::Status>("timed out")}.statusLabel()), "Timed Out");
    EXPECT_EQ((SessionDetail{.status = Word<SessionRow::Status>("Queued")}.statusLabel()), "Queued");
    // Here the note is no title: with a goal the goal's name is used, and with the note alone the
    // fallback is.
    EXPECT_EQ((SessionDetail{.note = "n", .goal = SessionDetail::Ref{id(1), "g"}}.title()), "g");
    EXPECT_EQ((SessionDetail{.note = "n"}.title()), "Session");
    // Kinds match by exact case; any other spelling gets the general label.
    EXPECT_EQ((SessionDetail::ToolCall{.kind = "execute"}.kindLabel()), "Run a command");
    EXPECT_EQ((SessionDetail::ToolCall{.kind = "Execute"}.kindLabel()), "Use a tool");
}

// The smallest record with a date, so the date rules are tested apart from any real record.
struct Seen {
    std::optional<QDateTime> lastSeenAt;
    LUMVANE_RECORD(Seen, lastSeenAt)
};

// A field name with two leading letters of mixed case, which a careless snake-to-camel conversion
// would spoil.
struct Keys {
    QString iDNumber;
    LUMVANE_RECORD(Keys, iDNumber)
};

TEST(CloudRecords, ReadDatesAsInternetDateTimesAndKeysAsCamelCase)
{
    // An offset must be Z or hours and minutes with a colon; a bare date is refused too. Digits
    // past the millisecond are cut, so .123456 becomes 123 ms, and 14:00 at +02:00 is the same
    // moment as noon UTC.
    const std::pair<const char*, std::optional<QDateTime>> dates[]{
        {"2026-03-01T14:00:00.123456+02:00", noon.addMSecs(123)},
        {"2026-03-01T12:00:00Z", noon},
        {"2026-03-01T14:00:00+0200", std::nullopt},
        {"2026-03-01T14:00:00+02", std::nullopt},
        {"2026-03-01", std::nullopt},
    };
    for (const auto& [text, date] : dates) {
        const QByteArray reply = QByteArray(R"({"last_seen_at": ")") + text + R"("})";
        try {
            EXPECT_EQ(read<Seen>(reply).lastSeenAt, date) << text;
        } catch (const Json::DecodingError& error) {
            // Only a row that expects no date may throw. The error names the field in camel case,
            // not by its JSON key, and quotes the text it couldn't read.
            EXPECT_FALSE(date) << text;
            EXPECT_EQ(error.path, "lastSeenAt");
            EXPECT_EQ(error.problem, QString("Bad date ") + text);
        }
    }
    EXPECT_EQ(read<Keys>(R"({"iD_number": "x"})").iDNumber, "x"); // the first word keeps its letters
}

TEST(TranscriptPage, AnEventIsKnownByItsNumberAndAPageFailsWhole)
{
    // A null next_after reads as absent, which makes an empty last page equal to a default one.
    EXPECT_EQ(read<TranscriptPage>(R"({"events":[],"next_after":null})"), TranscriptPage());
    const auto page = read<TranscriptPage>(
        R"({"events":[{"seq":4,"role":"assistant","text":"a"},{"seq":4,"role":"assistant","text":"b"}],"next_after":9})");
    EXPECT_EQ(page.nextAfter, 9);
    // Identity comes from seq alone, while equality looks at the content as well, so a changed
    // event can be recognised as the same one with new text.
    EXPECT_EQ(page.events[0].id(), page.events[1].id());
    EXPECT_NE(page.events[0], page.events[1]);
    EXPECT_FALSE(page.events[0].tool || page.events[0].at);
    // An event without its required fields throws for the page as a whole; it isn't dropped, which
    // would leave an unseen gap.
    EXPECT_THROW(read<TranscriptPage>(R"({"events":[{"seq":5,"role":"user"},{"seq":6}]})"), std::exception);
}

TEST(ComputerHealth, DescribesTheSystem)
{
    // 90,061 s is 1 day, 1 hour, 1 minute and 1 second, and the line stops at hours. The missing
    // 5-minute load is skipped without a gap. 10,752 MB / 1024 = 10.5, shown as 11, since the
    // larger figure has no decimals. 30 of 1000 GB free is 3%, which is bad.
    const auto system = read<ComputerHealth::System>(R"({"os": "Linux", "cores": 1, "uptime_s": 90061, "load_1m": 1.5,
        "load_15m": 0.25, "mem_total_mb": 10752, "mem_used_mb": 1536, "disk_total_gb": 1000, "disk_free_gb": 30})");
    EXPECT_EQ(system.machineLine(), "Linux · 1 cores");
    EXPECT_EQ(system.uptimeLine(), "1d 1h");
    EXPECT_EQ(system.loadLine(), "1.50 · 0.25");
    EXPECT_EQ(system.loadLevel(), Level::warn);
    EXPECT_EQ(system.memLine(), "1.5 of 11 GB used");
    EXPECT_EQ(system.diskLine(), "30.0 GB free of 1 TB");
    EXPECT_EQ(system.diskLevel(), Level::bad);

    // No cores and no total memory leave nothing to divide by: the load counts as ok, however
    // high, and there is no memory fraction. Without a disk total the level rests on the free
    // gigabytes alone, and 15 is a warning.
    const auto odd = read<ComputerHealth::System>(R"({"cores": 0, "load_1m": 9, "uptime_s": 3600, "mem_total_mb": 0,
        "mem_used_mb": 1, "disk_free_gb": 15})");
    EXPECT_EQ(odd.loadLevel(), Level::ok);
    EXPECT_EQ(odd.uptimeLine(), "1h 0m");
    EXPECT_FALSE(odd.memFraction());
    EXPECT_EQ(odd.diskLevel(), Level::warn);
}

// As printf rounds: a tie of the binary value goes to the even digit.
TEST(ComputerHealth, RoundsAFiguresDecimalsAsPrintfDoes)
{
    // These values are exact in binary, so they are true ties: 0.125 goes down to 0.12 and 0.375
    // up to 0.38. Memory divides by 1024 (1280 MB is 1.25, shown as 1.2), while disk sizes step to
    // TB at 1000.
    const auto system = read<ComputerHealth::System>(
        R"({"load_1m": 0.125, "load_5m": 0.375, "mem_total_mb": 1280, "mem_used_mb": 256, "disk_free_gb": 0.25})");
    EXPECT_EQ(system.loadLine(), "0.12 · 0.38");
    EXPECT_EQ(system.memLine(), "0.2 of 1.2 GB used");
    EXPECT_EQ(system.diskLine(), "0.2 GB free");
    EXPECT_EQ(ComputerHealth::System::size(2500), "2.5 TB");
}

TEST(ComputerHealth, ReadsTheComputersOwnWordsAndWritesThemBack)
{
    // The last row holds words outside the known ones, among them "Warn" with a capital. They give
    // no label and an ok level, so an unknown word raises no alarm.
    const struct {
        QByteArray text;
        Line heat;
        Level heatLevel;
        Line pressure;
        Level memLevel;
        Line powerMode;
    } cases[] = {
        {R"({"system":{"mem_pressure":"warn","power_mode":"auto"},"thermal":"heavy"})", "Hot, throttled", Level::warn,
         "Elevated", Level::warn, "Automatic"},
        {R"({"system":{"mem_pressure":"critical","power_mode":"low"},"thermal":"critical"})",
         "Very hot, heavily throttled", Level::bad, "Critical", Level::bad, "Low Power"},
        {R"({"system":{"mem_pressure":"Warn","power_mode":"turbo"},"thermal":"melting"})",
         {},
         Level::ok,
         {},
         Level::ok,
         {}},
    };
    for (const auto& row : cases) {
        const auto health = read<ComputerHealth>(row.text);
        EXPECT_EQ(health.thermalLabel(), row.heat) << row.text.constData();
        EXPECT_EQ(health.thermalLevel(), row.heatLevel) << row.text.constData();
        EXPECT_EQ(health.system->pressureLabel(), row.pressure) << row.text.constData();
        EXPECT_EQ(health.system->memLevel(), row.memLevel) << row.text.constData();
        EXPECT_EQ(health.system->powerModeLabel(), row.powerMode) << row.text.constData();
        // The raw word must survive decoding, known or not, and unset fields must be left out, or
        // the text would not come back byte for byte.
        EXPECT_EQ(Json::compact(Json::encode(health, Json::snakeCase)), row.text);
    }
}

TEST(ComputerHealth, MakesALevelOnlyOfItsThreeNumbers)
{
    // Numbers on both sides of the range give no level, where a plain cast to the enum would make
    // an invalid one.
    const std::pair<qint64, std::optional<Level>> cases[] = {
        {-1, std::nullopt}, {0, Level::ok}, {1, Level::warn}, {2, Level::bad}, {3, std::nullopt}};
    for (const auto& [raw, level] : cases)
        EXPECT_EQ(ComputerHealth::level(raw), level) << raw;
}

TEST(ComputerHealth, WarnsOfBatteryAndHeat)
{
    // The processor's 85 degrees warn of heat although the thermal state is nominal. 19.5 shows as
    // 20%, and 125 minutes as 2h 5m.
    ComputerHealth health{.battery = ComputerHealth::Battery{.percent = 19.5, .minutesLeft = 125},
                          .thermal = ComputerHealth::Thermal::nominal,
                          .cpuTempC = 85};
    EXPECT_EQ(health.batteryLine(), "20% · 2h 5m left");
    EXPECT_EQ(health.alertLine(), "Battery 20% · Running warm");
    // On mains power the low charge is no longer worth an alert. The battery's 45 degrees then
    // turn "warm" into "hot", and a single heat message remains.
    health.battery->pluggedIn = true;
    health.battery->tempC = 45;
    EXPECT_EQ(health.alertLine(), "Running hot");
    // The scale the region uses for a person, laid out as the locale writes a measure.
    const QLocale before;
    // 36.6 °C is 97.88 °F, so both scales round to whole degrees: 98 and 37.
    for (const auto& [locale, text] : QList<std::pair<QLocale, QString>>{
             {QLocale("en_US"), "98°F"}, {QLocale("en_GB"), "37°C"}, {QLocale("de_DE"), "37 °C"}}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(ComputerHealth::degrees(36.6), text) << locale.name();
    }
    QLocale::setDefault(before);
}

TEST(ChatRoom, PrefersTheLabelThenTheFirstLongestHandle)
{
    // "abc" and "xyz" are equally long, and the earlier one wins. The human's handle is not found,
    // as handles are looked up for agents.
    ChatRoom room{
        .handles = {
            {{"agent", id(1), "ab"}, {"agent", id(1), "abc"}, {"agent", id(1), "xyz"}, {"human", id(2), "me"}}}};
    EXPECT_EQ(room.handle(id(1)), "abc");
    EXPECT_FALSE(room.handle(id(2)));
    // The room's own label wins although it is shorter than "abc".
    room.agents = QList<ChatRoom::RoomAgent>{{id(1), "ab"}};
    EXPECT_EQ(room.handle(id(1)), "ab");

    // A room is only asked for handles, and has no equality.
    static_assert(!std::equality_comparable<ChatRoom> && !std::equality_comparable<ChatRoom::Handle>
                  && !std::equality_comparable<ChatRoom::RoomAgent>);
}

TEST(ChatRow, GroupsRunsOfOneSender)
{
    // Sender and mention share one id throughout, so the sender's type must tell an agent from the
    // human who is reading.
    const auto message = [](const char* sender, int second, const char* kind = "message", const char* goal = "Goal") {
        return ChatMessage{.senderType = Word<ChatParty>(sender),
                           .senderId = id(1),
                           .kind = Word<ChatKind>(kind),
                           .createdAt = noon.addSecs(second),
                           .mentions = {{{ChatParty::human, id(1)}}},
                           .goalTitle = goal};
    };
    const QList<ChatMessage> messages{message("agent", 0),
                                      message("agent", 299),
                                      message("agent", 200),
                                      message("agent", 500),
                                      message("agent", 501, "progress"),
                                      message("agent", 502),
                                      message("agent", 503, "help", "Other"),
                                      message("human", 504),
                                      message("leader", 505)};
    // Draws a row as text: brackets for the ends of a group, g for a shown goal, R or L for the
    // side, @ for a mention of the reader.
    const auto sketch = [](const ChatRow& row) {
        return QString(row.startsGroup ? "(" : "") + (row.goal ? "g" : "") + (row.right ? "R" : "L")
            + (row.tagsMe ? "@" : "") + (row.endsGroup ? ")" : " ");
    };
    // Second 299 stays in the group, and so does the step back to 200. 500 comes 300 s after that
    // and starts a new one, as do a change of kind, goal or sender. The goal shows at the head of
    // each group. The reader's own message isn't marked as a mention.
    EXPECT_EQ(Lists::mapped(ChatRow::rows(messages, id(1), false), sketch).join(""),
              "(gL@ L@ L@)(gL@)(gL@)(gL@)(gL@)(gR)(gR@)");
    // With no reader's id and the last argument true, both rows move to the left and no mention is
    // marked.
    EXPECT_EQ(Lists::mapped(ChatRow::rows(messages.last(2), {}, true), sketch).join(""), "(gL)(gL)");

    // One title with its accent composed two ways, then none, then an empty one.
    QList<ChatMessage> titled{message("agent", 0, "message", "Caf\u00e9"), message("agent", 1, "message", "Cafe\u0301"),
                              message("agent", 2), message("agent", 3, "message", "")};
    titled[2].goalTitle.reset();
    // Titles are compared as Unicode text, not code by code, so the two spellings share one group.
    // A missing title splits the group and shows no goal, whereas an empty one is still a title
    // and shows.
    EXPECT_EQ(Lists::mapped(ChatRow::rows(titled, {}, false), sketch).join(""), "(gL L)(L)(gL)");
}

// A manager of 0 means none. Owners get ids from 101 up, so they can't be mistaken for the agents'
// own small numbers.
OrgChart::Agent agent(int number, const char* name, const char* department, int manager = 0, double score = 0)
{
    return {.id = id(number),
            .name = name,
            .ownerMemberId = id(100 + number),
            .department = department,
            .reportsTo = manager ? std::optional(id(manager)) : std::nullopt,
            .score = score};
}

// Writes a unit as its name with its reports in brackets, by recursion, so "Lead(ada Bob)" shows
// both nesting and order.
QString sketch(const QList<OrgChart::Unit>& units)
{
    return Lists::mapped(units,
                         [](const OrgChart::Unit& unit) -> QString {
                             return unit.reports.isEmpty() ? unit.agent.name
                                                           : unit.agent.name + '(' + sketch(unit.reports) + ')';
                         })
        .join(u' ');
}

TEST(OrgChart, PlacesEveryAgentOnce)
{
    // Holds the awkward shapes at once: an empty department, one listed twice, a manager in
    // another department (Lent), two agents who manage each other (A and B), one who manages
    // itself, and "eng", which doesn't match "Eng".
    const OrgChart chart{
        .departments = QStringList{"Design", "Eng", "Ops", "Eng"},
        .agents = {{agent(1, "Star", "Eng", 0, 9), agent(2, "Lead", "Eng"), agent(3, "Bob", "Eng", 2),
                    agent(4, "ada", "Eng", 2), agent(5, "Lent", "Eng", 6), agent(6, "A", "Ops", 7),
                    agent(7, "B", "Ops", 6, 1), agent(8, "C", "Ops", 6), agent(9, "Self", "eng", 9)}},
    };
    const auto lanes = chart.lanes();
    const auto line = [](const OrgChart::Lane& lane) {
        return lane.name + ' ' + QString::number(lane.count) + ": " + sketch(lane.units);
    };
    // Lead comes before Star in spite of the score of 9, because units with reports go first;
    // names sort without regard to case. Lent heads its own unit, as its manager sits in another
    // lane. The ring is cut at B, which has the higher score, so nobody is lost or drawn twice.
    EXPECT_THAT(Lists::mapped(lanes, line),
                testing::ElementsAre("Eng 5: Lead(ada Bob) Star Lent", "Ops 3: B(A(C))", "No department yet 1: Self"));
    // Five agents have five owners, yet the lane names two, and 101 comes first although Lead,
    // owned by 102, heads the lane.
    EXPECT_EQ(lanes[0].owners, (QList{id(101), id(102)}));
    EXPECT_EQ(sketch(lanes[0].solo()), "Star Lent");
    // Outside data may give two agents one id: each has its card, as the count says.
    const OrgChart twins{.agents = {{agent(1, "One", nullptr), agent(1, "Other", nullptr)}}};
    EXPECT_THAT(Lists::mapped(twins.lanes(), line), testing::ElementsAre("No department yet 2: One Other"));
}

// Equal records hash alike, and one that differs only in its last field hashes apart.
template <class Record, class Change>
void expectHashedOverEveryField(const Record& record, Change change)
{
    // The change must touch the last field: a hash that forgot it would stay equal. Both sides use
    // one seed, since qHash mixes the seed into its result.
    Record other = record;
    change(other);
    EXPECT_EQ(qHash(record, 7), qHash(Record(record), 7));
    EXPECT_NE(qHash(record, 7), qHash(other, 7)) << typeid(Record).name();
}

TEST(CloudRecords, HashOverEveryField)
{
    // Bob reports to Lead so that the first unit has a report; the change to reports[0] below
    // needs one, and it checks that the hash reaches down into nested units.
    const OrgChart chart{.agents = {{agent(1, "Lead", "Eng"), agent(2, "Bob", "Eng", 1)}}};
    const OrgChart::Lane lane = chart.lanes().first();
    expectHashedOverEveryField(lane, [](OrgChart::Lane& other) { other.owners.append(id(9)); });
    expectHashedOverEveryField(lane.units.first(), [](OrgChart::Unit& other) { other.reports[0].agent.level = 3; });
    const ChatRow row{.message = {.id = id(1), .senderType = ChatParty::agent}};
    expectHashedOverEveryField(row, [](ChatRow& other) { other.goal = "Ship"; });
    expectHashedOverEveryField(SignIn{.label = "Claude"}, [](SignIn& other) { other.unlocks = "Opus"; });
    // A sign-in that is present but blank must hash apart from none at all.
    expectHashedOverEveryField(ComputerTools::Tool{.id = "claude"},
                               [](ComputerTools::Tool& other) { other.signIn = SignIn(); });
    expectHashedOverEveryField(ModelDetail{.id = "m"}, [](ModelDetail& other) { other.free = true; });
    expectHashedOverEveryField(LiveAgent{.id = "a"}, [](LiveAgent& other) { other.branch = "main"; });
}

TEST(OrgChart, NamesMembersAndFillsRows)
{
    using Member = OrgChart::Member;
    // The mark is left off when the name is already "You", which avoids "You (you)".
    EXPECT_EQ((Member{.name = "Ada", .me = true}.displayName()), "Ada (you)");
    EXPECT_EQ((Member{.name = "You", .me = true}.displayName()), "You");
    EXPECT_EQ((Member{.name = "Ada", .me = false}.displayName()), "Ada");
    EXPECT_EQ((Member{.role = "admin"}.roleLabel()), "Admin");
    EXPECT_EQ((Member{.role = "Admin"}.roleLabel()), "Member");
    EXPECT_EQ(Member().roleLabel(), "Member");

    // Four cards make two rows of two, not three and one. The count stays between 1 and 4, and no
    // cards still give one column, so it can serve as a divisor.
    const std::pair<int, int> rows[]{{0, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 3}, {8, 3}, {9, 4}, {100, 4}};
    for (const auto& [cards, columns] : rows)
        EXPECT_EQ(OrgChart::columns(cards), columns) << cards;
}

TEST(OrgChart, AStatusPutsTroubleFirst)
{
    using Agent = OrgChart::Agent;
    using Activity = CloudAgent::Activity;
    using Health = CloudAgent::Health;
    using enum Agent::Tone;
    // Rows are in order of rank: quarantine beats a pause, a pause beats not having checked in,
    // and that beats the activity. What the agent is doing is added while it thinks, but dropped
    // when idle.
    const std::pair<Agent, Agent::Status> cases[]{
        {{.health = Health::quarantined, .paused = true}, {"Quarantined", alert}},
        {{.health = Health::new_, .paused = true}, {"Paused", off}},
        {{.health = Health::new_, .activity = Activity::working}, {"Not checked in yet", alert}},
        {{.activity = Activity::thinking, .doing = "tests"}, {"Working: tests", on}},
        {{.activity = Activity::idle, .doing = "tests"}, {"Idle", off}},
    };
    for (const auto& [agent, status] : cases)
        EXPECT_EQ(agent.status(), status) << status.text;
}

TEST(ComputerTools, KnowVersionsAndProviders)
{
    // Parts compare as numbers; as text "1.10.0" would sort before "1.9.2". With no latest version
    // known, nothing is outdated.
    EXPECT_TRUE((ComputerTools::Tool{.version = "1.9.2", .latest = "1.10.0"}.outdated()));
    EXPECT_FALSE((ComputerTools::Tool{.version = "1.9.2"}.outdated()));

    const auto list = read<ToolModelList>(
        R"({"id": "t", "models": [], "truncated": false, "providers": {"open_router": false, "local": null}})");
    // The provider is the first part that isn't empty, so stray slashes do no harm. A false is a
    // real answer, "no key", and differs from nullopt, which stands for a null, an unlisted
    // provider or no name.
    EXPECT_EQ(list.hasKey("/open_router//x"), std::optional(false));
    for (const char* unknown : {"local/x", "other", "/"})
        EXPECT_FALSE(list.hasKey(unknown).has_value()) << unknown;
}

TEST(LiveAgents, ShowTheComputersWordForWhatAnAgentDoes)
{
    // A missing status still reads "Running", and an unknown one is shown in capitals. Encoding
    // must give back the word as it came, not the label.
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"id":"a","status":"blocked"})", "Waiting on you"},
        {R"({"id":"a","status":"working"})", "Working"},
        {R"({"id":"a","status":"compiling now"})", "Compiling Now"},
        {R"({"id":"a"})", "Running"},
    };
    for (const auto& [text, shown] : cases) {
        const auto agent = read<LiveAgent>(text);
        EXPECT_EQ(agent.statusText(), shown) << text.constData();
        EXPECT_EQ(Json::compact(Json::encode(agent)), text);
    }
}

TEST(LiveAgents, MakeSentencesOfErrors)
{
    // Trims, raises the first letter and adds a full stop unless the text ends in its own mark.
    // Blank text stays empty and gets no lone stop.
    EXPECT_EQ(LiveAgents::sentence(" agent not found\n"), "Agent not found.");
    EXPECT_EQ(LiveAgents::sentence("why?"), "Why?");
    EXPECT_EQ(LiveAgents::sentence("  "), "");
    EXPECT_EQ(LiveAgents::sentence(APIError(400, "bad", "wait a little")), "Wait a little.");
}

// The name must be in the list, as the result is dereferenced unchecked.
ConnectApp app(const char* name)
{
    return *Lists::find(ConnectApp::all(), &ConnectApp::id, name);
}

TEST(ConnectApp, NumbersANameThatIsTaken)
{
    // Numbering starts at 2, and taken numbers are skipped: "codex" and "CODEX 2" are both in use,
    // so 3 is next.
    EXPECT_EQ(app("codex").agentName({"other"}), "Codex");
    EXPECT_EQ(app("codex").agentName({"codex", "CODEX 2"}), "Codex 3");
    // Names are compared in lower case, not folded: a long s stays itself in lower case.
    EXPECT_EQ(app("hermes").agentName({"HERMEſ AGENT"}), "Hermes Agent");
}

TEST(ConnectLink, KeepsAnAgentsKeyOutOfWebAddresses)
{
    // The opener is replaced by a fixed answer, so no program starts. The link is printed fully
    // encoded to make the escapes visible, and a missing link prints as nothing.
    const auto outcome = [](const char* name, const QString& prompt, bool opens) -> QString {
        const auto launch = ConnectLink::launch(app(name), prompt, [=](const QUrl&) { return opens; });
        return (launch.kind == ConnectLaunch::Kind::prefilled ? "prefilled " : "pasted ")
            + launch.link.value_or(QUrl()).toString(QUrl::FullyEncoded);
    };
    // The key may travel in the link to the desktop app. If that doesn't open, the web address
    // goes without the prompt, which is left to be pasted.
    EXPECT_EQ(outcome("claude", "use lva_k", true), "prefilled claude://claude.ai/new?q=use%20lva_k");
    EXPECT_EQ(outcome("claude", "use lva_k", false), "pasted https://claude.ai/new");
    // In "xlva_k" the mark follows a letter and so is no key, and the prompt may go to the web.
    // The percent sign itself is escaped: "%41" becomes "%2541" and can't turn into "A".
    EXPECT_EQ(outcome("chatgpt", "xlva_k a-b&c+%41\né", false),
              "prefilled https://chatgpt.com/?q=xlva_k%20a-b%26c%2B%2541%0A%C3%A9");
    // A prompt this long is not put in the address, even without a key.
    EXPECT_EQ(outcome("chatgpt", QString(8000, u'a'), true), "pasted https://chatgpt.com/");
    // This app takes no prompt in its link: it is merely opened, and if that fails there is no
    // link at all.
    EXPECT_EQ(outcome("vscode", "hello", true), "pasted vscode://");
    EXPECT_EQ(outcome("vscode", "hello", false), "pasted ");
    EXPECT_EQ(ConnectLink::label("use lva_k"), "Connect to Lumvane");
}

TEST(ConnectLink, AsksTheDesktopWhoOpensAScheme)
{
    // The script exits with 0 for any query but prints a handler for cursor alone, so the answer
    // must be read from the output, not from the exit code.
    scriptProgram("xdg-mime", R"([ "$*" = "query default x-scheme-handler/cursor" ] && echo cursor.desktop; exit 0)");
    EXPECT_EQ(await(ConnectLink::launch(app("cursor"), "lva_k")).kind, ConnectLaunch::Kind::prefilled);
    EXPECT_EQ(await(ConnectLink::launch(app("claude"), "lva_k")).kind, ConnectLaunch::Kind::pasted);
}

} // namespace
} // namespace lumvane::test
