#include "base/Files.h"
#include "base/Settings.h"
#include "support/Test.h"

#include <QFile>

namespace lumvane::test {
namespace {

TEST(Files, WritingKeepsALinkAndItsTargetsMode)
{
    Files::write(inHome("real/file"), "old", 0600);
    std::filesystem::create_symlink("real/file", inHome("link").toStdString());
    Files::write(inHome("link"), "new");
    EXPECT_TRUE(Files::isLink(inHome("link")));
    EXPECT_EQ(Files::read(inHome("real/file")), "new");
    EXPECT_FALSE(QFile::permissions(inHome("real/file")) & QFile::ReadOther);
    EXPECT_EQ(Files::list(inHome("real")), QStringList{"file"});
}

TEST(Files, RemovingATreeFollowsNoLink)
{
    const QString kept = writeInHome("kept/file", "x");
    QFile::link(inHome("kept"), inHome("link"));
    Files::removeTree(inHome("link/"));
    EXPECT_FALSE(Files::isLink(inHome("link")));
    EXPECT_TRUE(Files::exists(kept));
}

TEST(Paths, OnlyAWholeLeadingHomeIsShortened)
{
    qputenv("HOME", "/home/al");
    EXPECT_EQ(Paths::abbreviatingHome("/home/al/src"), "~/src");
    EXPECT_EQ(Paths::abbreviatingHome("/home/alice"), "/home/alice");
    EXPECT_EQ(Paths::expandingHome("~ice"), "~ice");
}

TEST(Settings, AreSavedAndKeepKeysOfOthers)
{
    Files::write(Preferences::path(), R"({"Other": 1, "TerminalFontSize": "large"})");
    Preferences::shared().reload();
    EXPECT_EQ(settings().terminalFontSize(), 13);

    settings().appearance.setValue("dark");
    Preferences::shared().reload();
    EXPECT_EQ(settings().appearance(), "dark");
    EXPECT_EQ(Preferences::shared().value("Other"), 1);
}

TEST(Settings, ADamagedFileIsSetAside)
{
    settings().appearance.setValue("dark");
    Files::write(Preferences::path(), R"({"Appearance": "da)");
    Preferences::shared().reload();
    EXPECT_EQ(settings().appearance(), "system");

    settings().appearance.setValue("light");
    EXPECT_EQ(Files::read(Preferences::path() + ".damaged"), R"({"Appearance": "da)");
}

} // namespace
} // namespace lumvane::test
