/*
 * Checks the claim on a folder's single place: claimOrSend gives true to the launch that takes it
 * and false to one whose message went to the holder. Later launches run in the background, because
 * the first needs this thread's event loop to answer.
 */
#include "platform/SingleInstance.h"

#include "support/Test.h"

namespace lumvane::test {
namespace {

// As a later launch does it, beside the event loop of the first.
Task<bool> launchLater(QString folder, QString message, Duration patience = 20s)
{
    return background([=] { return SingleInstance(folder).claimOrSend(message, patience); });
}

TEST(SingleInstance, ALaterLaunchHandsOverItsMessageOrTakesTheFreePlace)
{
    const QString folder = inHome(QString(120, u'x') + "/app"); // longer than a socket's address
    std::optional<SingleInstance> first(folder);
    QStringList received;
    first->onMessage = [&](const QString& message) { received << message; };
    ASSERT_TRUE(first->claimOrSend("its own"));
    EXPECT_TRUE(await(launchLater(inHome("another"), "elsewhere")));

    // The line break and the empty text must each arrive as one whole message.
    const QStringList messages{"lumvane://auth-callback?code=%41+b\nc", ""};
    for (const QString& message : messages)
        EXPECT_FALSE(await(launchLater(folder, message)));
    EXPECT_EQ(received, messages);

    first->stopListening();
    // The first still holds the place but no longer answers, so the launch fails after 50 ms and
    // doesn't take over.
    EXPECT_EQ(failureOf(launchLater(folder, "", 50ms)), "Lumvane is running already, but doesn't answer.");
    auto waiting = launchLater(folder, "");
    // Giving up the place lets the launch that is already waiting claim it.
    first.reset();
    EXPECT_TRUE(await(std::move(waiting)));
}

} // namespace
} // namespace lumvane::test
