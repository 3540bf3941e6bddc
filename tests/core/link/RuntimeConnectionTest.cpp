/*
 * Drives a RuntimeConnection against scripted programs and checks what callers, event handlers and
 * terminal streams get back. The start tests run small shell scripts that answer the hello badly
 * or not at all. The rest share a fixture that finishes the handshake, then writes encoded frames
 * by hand and reads back what the link sent. Handlers append to one shared log, so its order shows
 * which callback ran first. Channel 0 carries replies and events, while a reply may name another
 * channel for a subscription or a stream.
 */
#include "core/link/RuntimeConnection.h"

#include "base/Files.h"
#include "core/link/RuntimeError.h"
#include "support/ScriptedRuntime.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

QByteArray bytes(quint32 channel, const std::string& payload, Frame::Kind kind = Frame::Kind::data)
{
    return QByteArray::fromStdString(Frame{channel, kind, payload}.encoded());
}

QJsonObject json(const QByteArray& text)
{
    return Json::parseObject(text).value();
}

TEST(RuntimeConnectionStart, SaysWhyItFailed)
{
    // Each script reads the hello first, then ends in its own way. An error on stdout keeps its
    // wording and puts the hint in brackets, while JSON on stderr is made into sentences. Plain
    // stderr text loses the no-break space and line separator around it but keeps its inner
    // newline. A byte that isn't UTF-8 falls back to the general message, as does silence.
    const std::pair<const char*, const char*> cases[] = {
        {"read hello; echo starting up", "The Lumvane Runtime didn't answer."},
        {R"(read hello; echo '{"error":{"message":"Too old.","data":{"hint":"update"}}}')", "Too old. (update)"},
        {R"(read hello; echo '{"error":{}}')", "The Lumvane Runtime refused that."},
        {R"(read hello; echo '{"error":{"message":"no socket","hint":"try again"}}' >&2)", "No socket. Try again."},
        {R"(read hello; printf '\302\240 one\ntwo\n\342\200\250' >&2)", "one\ntwo"},
        {R"(read hello; printf '\377' >&2)", "The Lumvane Runtime connection closed."},
        {"read hello; exit 3", "The Lumvane Runtime connection closed."},
    };
    QStringList ends;
    const auto failureWith = [&](const QString& program) {
        const auto link = std::make_shared<RuntimeConnection>(program, processEnvironment());
        link->onDisconnect = [&](const QString& message) { ends << message; };
        return failureOf(link->connect());
    };
    for (const auto& [script, message] : cases)
        EXPECT_EQ(failureWith(scriptProgram("runtime", script)), message) << script;
    // The scripts above did start and may have reported their end, so the list is emptied before
    // the program that can't start.
    ends.clear();
    EXPECT_EQ(failureWith(inHome("none")), "Couldn't start the Lumvane Runtime: No such file or directory.");
    settle();
    EXPECT_THAT(ends, testing::IsEmpty()); // the link never began
}

// The runtime stopped reading: whatever it may still say, the link is over.
TEST(RuntimeConnectionStart, AFailedWriteEndsTheLink)
{
    // Stdin is closed before the hello is answered, so the first call after connecting hits a
    // broken pipe. The exec keeps the process number written by $$, and sleep holds stdout open,
    // so the end can't come from the output closing.
    const QString program = scriptProgram("runtime", R"(read hello; echo complaint >&2; exec <&-; echo $$ >~/runtime.pid
        echo '{"id":1,"result":{}}'; exec sleep 100)");
    auto link = std::make_shared<RuntimeConnection>(program, processEnvironment());
    QStringList ends;
    link->onDisconnect = [&](const QString& message) { ends << message; };
    await(link->connect());
    EXPECT_EQ(failureOf(link->call("unread")), "The Lumvane Runtime connection closed.");
    EXPECT_THAT(ends, ElementsAre("The Lumvane Runtime connection closed."));

    // On Linux the cwd link stops resolving once a process has exited, even if nobody has reaped
    // it yet; the bare /proc directory would still be there.
    const QString child = "/proc/" + Files::read(inHome("runtime.pid"))->trimmed() + "/cwd";
    link.reset();
    EXPECT_TRUE(waitUntil([&] { return !Files::exists(child); }));
    settle();
}

class RuntimeConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        link->onEvent = [this](const RuntimeEvent& event) { log << "event " + event.type.text(); };
        link->onDisconnect = [this](const QString& message) { log << message; };
        auto hello = link->connect();
        // The hello's reply is split in the middle of a word: the link must keep the first part
        // and count as unconnected until the newline arrives. The early call uses up no id, so the
        // first call in a test has id 2.
        runtime.write(R"({"id":1,"res)");
        EXPECT_EQ(failureOf(link->call("early")), "Not connected to the Lumvane Runtime.");
        runtime.write("ult\":{}}\n");
        await(std::move(hello));
    }

    // `following` arrives in the same chunk as the reply.
    std::shared_ptr<TerminalStream> attach(quint32 channel, const QByteArray& following = {})
    {
        // Zero columns and minus three rows are sent as 1 by 1. A close without details logs
        // "closed " with nothing after it.
        auto attaching = link->attach(
            "t1", 0, -3, 2000, false, [this](const QByteArray& data) { output += data; },
            [this](const auto& details) { log << "closed " + details.value_or(QJsonObject())["why"].toString(); });
        const QJsonObject request = runtime.take("terminal.attach");
        EXPECT_EQ(request["params"], json(R"({"terminal":"t1","cols":1,"rows":1,"history":2000,"observe":false})"));
        const QJsonObject reply{{"id", request["id"]}, {"result", QJsonObject{{"channel", qint64(channel)}}}};
        runtime.write(bytes(0, Json::compact(reply).toStdString()) + following);
        return await(std::move(attaching));
    }

    // All that was sent on a channel up to now.
    std::vector<Frame> sentOn(quint32 channel)
    {
        // Frames arrive in the order sent, so once the marker call is seen, whatever was written
        // before it has arrived too. This needs a link that is still connected.
        link->call("marker");
        runtime.take("marker");
        auto frames = runtime.frames();
        std::erase_if(frames, [&](const Frame& frame) { return frame.channel != channel; });
        return frames;
    }

    // The order of these members matters: the link is built from the runtime's program, and it is
    // destroyed first, while the log and output its handlers write to still exist.
    ScriptedRuntime runtime;
    QStringList log;
    QByteArray output;
    std::shared_ptr<RuntimeConnection> link =
        std::make_shared<RuntimeConnection>(runtime.program(), processEnvironment());
};

TEST_F(RuntimeConnectionTest, RepliesFindTheirCallersInAnyOrder)
{
    auto first = link->call("first");
    auto second = link->call("second");
    auto third = link->call("third");
    // One frame may hold several lines, and the last needs no newline. The line that isn't JSON
    // and the unknown id 99 are skipped without harming the replies after them.
    runtime.write(bytes(0,
                        R"({"id":4,"error":"no error"})"
                        "\nnot json\n"
                        R"({"id":99,"result":1})"
                        "\n"
                        R"({"id":3,"error":{"message":"Gone.","data":{"kind":"not_found"}}})"
                        "\n"
                        R"({"id":2,"result":"one"})"));
    EXPECT_EQ(await(std::move(first)), "one");
    EXPECT_THAT([&] { await(std::move(second)); },
                testing::Throws<RuntimeError>(
                    testing::Field(&RuntimeError::kind, std::optional(Word<RuntimeError::Kind>("not_found")))));
    // An error that isn't an object doesn't count as a failure, and with no result the caller gets
    // null.
    EXPECT_TRUE(await(std::move(third)).isNull());
}

TEST_F(RuntimeConnectionTest, ASubscriberHasItsListBeforeTheFirstEvent)
{
    const auto subscribed = link->subscribe().then([this](const auto& list) { log << "list " + list[0].address; });
    // The reply and the events come in one write, so the list must be handed over before channel 5
    // is read. Params that aren't an object and a frame of kind facts give no event; "c" comes
    // last to show that both were passed over.
    runtime.write(bytes(0, R"({"id":2,"result":{"channel":5,"terminals":[{"address":"t1","state":"live"}]}})")
                  + bytes(5,
                          R"({"method":"event","params":{"type":"a"}})"
                          "\n"
                          R"({"method":"event","params":1})")
                  + bytes(5, R"({"method":"event","params":{"type":"b"}})", Frame::Kind::facts)
                  + bytes(5, R"({"method":"event","params":{"type":"c"}})"));
    ASSERT_TRUE(waitUntil([&] { return log.size() == 3; }));
    EXPECT_THAT(log, ElementsAre("list t1", "event a", "event c"));
}

TEST_F(RuntimeConnectionTest, AStreamGetsItsHistoryAndNothingAfterTheClose)
{
    // The event on channel 0 marks the end: once it is logged, the stray and late data before it
    // have been dealt with.
    attach(7,
           bytes(7, "history") + bytes(8, "stray") + bytes(7, R"({"why":"ended"})", Frame::Kind::close)
               + bytes(7, "late") + bytes(0, R"({"method":"event","params":{"type":"last"}})"));
    ASSERT_TRUE(waitUntil([&] { return log.size() == 2; }));
    EXPECT_THAT(log, ElementsAre("closed ended", "event last"));
    EXPECT_EQ(output, "history");

    for (const QJsonValue& channel : {QJsonValue(-1), QJsonValue("8"), QJsonValue()}) {
        auto refused = link->attach("t1", 80, 24, 0, false, {}, {});
        runtime.reply("terminal.attach", QJsonObject{{"channel", channel}});
        EXPECT_EQ(failureOf(std::move(refused)), "The Lumvane Runtime opened no stream.");
    }
    // A terminal with only an address is treated as none, yet the stream still opens.
    auto unnamed = link->attach("t1", 80, 24, 0, false, {}, {});
    runtime.reply("terminal.attach", json(R"({"channel":9,"terminal":{"address":"t1"}})"));
    EXPECT_EQ(await(std::move(unnamed))->terminal(), std::nullopt);
}

TEST_F(RuntimeConnectionTest, AStreamReturnsCreditsAndClosesOnce)
{
    const auto stream = attach(7);
    qsizetype total = 0;
    // The sums are 30,000, 65,535, 70,000 and 70,100. Only the third brings a credit, for the
    // whole 70,000; the last 100 bytes wait for a later one.
    for (const size_t size : {30'000, 35'535, 4'465, 100}) {
        runtime.write(bytes(7, std::string(size, 'x')));
        total += qsizetype(size);
        ASSERT_TRUE(waitUntil([&] { return output.size() == total; }));
    }
    stream->write(QString("é"));
    stream->focus(true);
    stream->close();
    stream->close();
    EXPECT_THAT(sentOn(7),
                ElementsAre(Frame::credit(7, 70'000), Frame{7, Frame::Kind::data, "é"},
                            Frame{7, Frame::Kind::focus, "\1"}, Frame{7, Frame::Kind::close, ""}));
    // Closing from this side doesn't call the stream's own close handler.
    EXPECT_THAT(log, testing::IsEmpty());
}

TEST_F(RuntimeConnectionTest, DisconnectingTellsCallersAndStreamsButNotTheOwner)
{
    const auto stream = attach(7);
    auto waiting = link->call("slow");
    link->disconnect();
    EXPECT_EQ(failureOf(std::move(waiting)), "The Lumvane Runtime connection closed.");
    EXPECT_EQ(failureOf(link->call("late")), "Not connected to the Lumvane Runtime.");
    link.reset();
    // The stream outlives its link here, so a resize must do nothing.
    stream->resize(80, 24);
    settle();
    EXPECT_THAT(log, ElementsAre("closed "));
}

// The runtime may have reused the channel: only the stream registered under it closes it.
TEST_F(RuntimeConnectionTest, AStreamWhoseChannelWasTakenOverClosesNothing)
{
    const auto first = attach(7);
    const auto second = attach(7);
    // Waiting for this close to be logged puts it before the first stream's own close, which must
    // not send a frame under a number it no longer holds.
    runtime.write(bytes(7, "", Frame::Kind::close));
    ASSERT_TRUE(waitUntil([&] { return log.size() == 1; }));
    first->close();
    EXPECT_THAT(sentOn(7), testing::IsEmpty());
}

TEST_F(RuntimeConnectionTest, AHandlerMayReleaseTheConnection)
{
    auto waiting = link->call("slow");
    // The handler drops the last reference while two events from one write are being read, so the
    // link must survive its own callback and still fail the waiting call.
    link->onEvent = [this](const RuntimeEvent&) { link.reset(); };
    runtime.write(bytes(0, R"({"method":"event","params":{}})").repeated(2));
    EXPECT_EQ(failureOf(std::move(waiting)), "The Lumvane Runtime connection closed.");
}

} // namespace
} // namespace lumvane::test
