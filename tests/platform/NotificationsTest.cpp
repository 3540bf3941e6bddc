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
    ASSERT_TRUE(waitUntil([&] { return desktop.posted == 3 && desktop.shown.size() == 1; }));
    EXPECT_EQ(desktop.shown.first().body, "Sub\n&lt;b&gt;a&amp;b&lt;/b&gt;");
    EXPECT_TRUE(desktop.shown.first().sound);

    desktop.choose(99, "allow");
    desktop.choose(desktop.shown.firstKey(), "allow");
    ASSERT_TRUE(waitUntil([&] { return !responses.isEmpty(); }));
    EXPECT_EQ(responses, QStringList{"a:allow"});
}

} // namespace
} // namespace lumvane::test
