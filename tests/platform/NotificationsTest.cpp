/*
 * Posts notifications and checks what a test desktop service shows and which of its answers come
 * back. Delivery is asynchronous, so the checks follow a wait on the service's state.
 */
#include "platform/Notifications.h"
#include "support/NotificationService.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(Notifications, ArePlainTextReplacedByIdentifierAndAnsweredOnlyWhenOurs)
{
    NotificationService desktop;
    Notifications notifications;
    QStringList responses;
    notifications.onResponse = [&](const Notification& notification, const QString& action) {
        responses << notification.identifier + ":" + action;
    };

    notifications.post({.identifier = "a", .title = "First"});
    notifications.post({.identifier = "gone", .title = "Withdrawn at once"});
    notifications.withdraw("gone");
    notifications.post({"a", "Second", "Sub", "<b>a&b</b>", {}, true, {{"allow", "Allow"}}});
    // Three posts arrive but one stays: "Second" takes the place of "First" under the same
    // identifier, and "gone" is withdrawn.
    ASSERT_TRUE(waitUntil([&] { return desktop.posted == 3 && desktop.shown.size() == 1; }));
    EXPECT_EQ(desktop.shown.first().body, "Sub\n&lt;b&gt;a&amp;b&lt;/b&gt;");
    EXPECT_TRUE(desktop.shown.first().sound);

    // The answer to the unknown 99 goes first, so a wrongly accepted one would show up in the list
    // beside "a:allow".
    desktop.choose(99, "allow");
    desktop.choose(desktop.shown.firstKey(), "allow");
    ASSERT_TRUE(waitUntil([&] { return !responses.isEmpty(); }));
    EXPECT_EQ(responses, QStringList{"a:allow"});
}

TEST(Notifications, ShowTheStartOfALongTextFromOutside)
{
    NotificationService desktop;
    Notifications notifications;
    const QString line = QString(5'000'000, u'x');
    notifications.post({.identifier = "long", .title = "é" + line, .subtitle = line, .body = "😀" + line});
    ASSERT_TRUE(waitUntil([&] { return desktop.shown.size() == 1; }));
    const NotificationService::Shown shown = desktop.shown.first();
    EXPECT_EQ(shown.title, "é" + QString(199, u'x') + "…");
    // The emoji takes two UTF-16 units but counts as one character, so 1 + 999 fills the body's
    // 1000; the subtitle is cut separately at 200.
    EXPECT_EQ(shown.body, QString(200, u'x') + "…\n😀" + QString(999, u'x') + "…");
}

} // namespace
} // namespace lumvane::test
