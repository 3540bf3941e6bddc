#include "ui/setup/ImportRows.h"

#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(ImportRows, CountsProjectsAndTheirSessions)
{
    EXPECT_EQ(ImportRows::count(1, "project"), "1 project");
    EXPECT_EQ(ImportRows::count(3, "project"), "3 projects");
    EXPECT_EQ(ImportRows::count(0, "session"), "0 sessions");

    const FoundProject bare{.path = "/src/a"};
    const FoundProject used{.path = "/src/b", .sessions = {PastSession{}}};
    EXPECT_EQ(ImportRows::summary({bare, bare}), "2 projects");
    EXPECT_EQ(ImportRows::summary({used}), "1 project and 1 session");
}

} // namespace
} // namespace lumvane::test
