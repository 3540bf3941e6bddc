/*
 * Sends a problem report twice from the Help menu, first to a site that turns it down and then to
 * one that takes it, and checks that the text survives the refusal and is trimmed when sent.
 */
#include "app/roles/Navigation.h"
#include "e2e/RealWindow.h"
#include "support/StandInBackend.h"

namespace lumvane::test {
namespace {

TEST(ReportProblem, KeepsTheTextUntilTheSiteHasTakenIt)
{
    StandInBackend site;
    site.use();
    RealWindow window;
    window.openMenu("Help");
    window.choose("Report a Problem…");
    ASSERT_TRUE(window.comesToShow("Report a problem"));
    // Two letters between blanks aren't enough to enable Send.
    window.type(" It ");
    EXPECT_FALSE(window.get("Send")->isEnabled());
    window.type("froze ");

    // The refusal is in the body, as the status is 200: success must not be judged by the status
    // alone.
    site.answer("api/bugs", 200, R"({"ok": false})");
    window.click("Send");
    ASSERT_TRUE(window.comesToShow("The report wasn't accepted. Try again."));
    EXPECT_TRUE(window.shows(" It froze "));
    // An address left empty is left out of the request altogether.
    EXPECT_FALSE(site.requests("api/bugs").first().body.contains("email"));
    window.saveScreenshots("report-problem");

    window.click("Email, if you'd like a reply (optional)");
    window.type(" ada@example.com ");
    window.press("Return");
    ASSERT_TRUE(window.comesToShow("Thanks. The report reached Lumvane."));
    window.saveScreenshots("report-sent");
    ASSERT_EQ(site.count("api/bugs"), 2);
    const QJsonObject sent = site.requests("api/bugs").last().body;
    EXPECT_EQ(sent["body"].toString(), "It froze");
    EXPECT_EQ(sent["email"].toString(), "ada@example.com");
    EXPECT_EQ(sent["page"].toString(), "app");

    window.press("Escape");
    EXPECT_TRUE(waitUntil([&] { return !window.model().navigation().showReportProblem.value(); }));
}

} // namespace
} // namespace lumvane::test
