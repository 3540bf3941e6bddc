#include "base/Settings.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/DiskTrouble.h"
#include "support/Test.h"

#include <QFile>

#include <sys/stat.h>

namespace lumvane::test {
namespace {

TEST(Settings, AreSavedAndKeepKeysOfOthers)
{
    Files::write(Preferences::path(), R"({"Other": 1, "TerminalFontSize": "large"})");
    Preferences::shared().reload();
    EXPECT_EQ(settings().terminalFontSize(), 13);

    settings().appearance.setValue(Appearance::dark);
    Preferences::shared().reload();
    EXPECT_EQ(settings().appearance(), Appearance::dark);
    EXPECT_EQ(Preferences::shared().value("Other"), 1);
}

// Only the three words choose a theme; any other, "Dark" among them, follows the desktop.
TEST(Settings, AnAppearanceOfAnotherSpellingFollowsTheDesktop)
{
    for (const char* stored : {R"("Dark")", R"("")", R"("sepia")", "1"}) {
        Files::write(Preferences::path(), QByteArray(R"({"Appearance": )") + stored + "}");
        Preferences::shared().reload();
        EXPECT_EQ(settings().appearance(), Appearance::system) << stored;
    }
    Files::write(Preferences::path(), R"({"Appearance": "light"})");
    Preferences::shared().reload();
    EXPECT_EQ(settings().appearance(), Appearance::light);
}

TEST(Settings, ADamagedFileIsSetAside)
{
    settings().appearance.setValue(Appearance::dark);
    Files::write(Preferences::path(), R"({"Appearance": "da)");
    Preferences::shared().reload();
    EXPECT_EQ(settings().appearance(), Appearance::system);

    settings().appearance.setValue(Appearance::light);
    EXPECT_EQ(Files::read(Preferences::path() + ".damaged"), R"({"Appearance": "da)");
}

// Saves that failed are tried again soon, so that a test needn't wait long.
class QuickRetries {
public:
    QuickRetries()
        : m_usual(std::exchange(Preferences::shared().retryAfter, 10ms))
    {
    }
    ~QuickRetries() { Preferences::shared().retryAfter = m_usual; }
    Q_DISABLE_COPY_MOVE(QuickRetries)

private:
    std::chrono::milliseconds m_usual;
};

QJsonObject onDisk()
{
    return Json::parseObject(Files::read(Preferences::path()).value_or("")).value_or(QJsonObject());
}

// The file as an editor leaves it: replaced through a rename, or rewritten in place.
void editByHand(const QByteArray& text, bool inPlace)
{
    if (!inPlace)
        return Files::write(Preferences::path(), text);
    QFile file(Preferences::path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(Settings, EditedByHandTakeEffectAndSavesKeepThem)
{
    settings().appearance.setValue(Appearance::dark);
    for (const bool inPlace : {false, true}) {
        const QString site = inPlace ? "http://127.0.0.1:3001" : "http://127.0.0.1:3000";
        editByHand(R"({"Appearance": "dark", "LumvaneSiteURL": ")" + site.toUtf8() + R"(", "Other": [1]})", inPlace);
        EXPECT_TRUE(waitUntil([&] { return settings().siteURL() == site; })) << inPlace;
    }

    // Saved before the change was seen: the save takes in what the file holds now.
    editByHand(R"({"Appearance": "dark", "LumvaneSiteURL": "http://127.0.0.1:3002", "TerminalFontSize": 15})", false);
    settings().appearance.setValue(Appearance::light);
    settings().sessionNames.setValue({{"a", "Alpha"}});
    settings().sessionNames.reset();
    EXPECT_EQ(
        Json::parseObject(Files::read(Preferences::path()).value()),
        QJsonObject({{"Appearance", "light"}, {"LumvaneSiteURL", "http://127.0.0.1:3002"}, {"TerminalFontSize", 15}}));
    EXPECT_EQ(settings().siteURL(), "http://127.0.0.1:3002");
    EXPECT_EQ(settings().terminalFontSize(), 15);

    Files::remove(Preferences::path());
    EXPECT_TRUE(waitUntil([] { return settings().appearance() == Appearance::system; }));
    EXPECT_FALSE(settings().siteURL());
}

TEST(Settings, AFileThatDoesntParseWhileRunningIsSetAsideOnlyToSave)
{
    settings().appearance.setValue(Appearance::dark);
    editByHand(R"({"Appearance": "light", "Other": 1})", false);
    EXPECT_TRUE(waitUntil([] { return settings().appearance() == Appearance::light; }));
    editByHand(R"({"Appearance": "system", "Oth)", true);
    settle();
    EXPECT_EQ(settings().appearance(), Appearance::light);
    EXPECT_EQ(Files::read(Preferences::path()), R"({"Appearance": "system", "Oth)");

    QStringList told;
    Preferences::shared().onSaveFailure = [&](const QString& message) { told.append(message); };
    settings().terminalFontSize.setValue(15);
    Preferences::shared().onSaveFailure = nullptr;
    EXPECT_EQ(Files::read(Preferences::path() + ".damaged"), R"({"Appearance": "system", "Oth)");
    EXPECT_EQ(Json::parseObject(Files::read(Preferences::path()).value()),
              QJsonObject({{"Appearance", "light"}, {"Other", 1}, {"TerminalFontSize", 15}}));
    EXPECT_EQ(told,
              QStringList{"Your settings couldn't be read, so Lumvane saved its own in their place. The "
                          "unreadable file is kept as "
                          + Paths::abbreviatingHome(Preferences::path()) + ".damaged."});
}

TEST(Settings, ThatCantBeSavedAreToldAndTheFileStays)
{
    settings().appearance.setValue(Appearance::dark);
    const QByteArray saved = Files::read(Preferences::path()).value();
    QStringList told;
    QString reason;
    {
        const DiskTrouble::ReadOnlyFolder readOnly(Paths::parent(Preferences::path()));
        if (!readOnly.available())
            GTEST_SKIP() << "This file system can't make a folder read-only for root.";
        reason = readOnly.reason();
        Preferences::shared().onSaveFailure = [&](const QString& message) { told.append(message); };
        settings().appearance.setValue(Appearance::light);
        Preferences::shared().onSaveFailure = nullptr;
    }
    EXPECT_EQ(told,
              QStringList{"Couldn't write " + Paths::abbreviatingHome(Preferences::path()) + ": " + reason + '.'});
    EXPECT_EQ(Files::read(Preferences::path()), saved);
    EXPECT_EQ(settings().appearance(), Appearance::light);
}

TEST(Settings, ThatCouldntBeSavedAreSavedOnceTheDiskHasRoom)
{
    settings().appearance.setValue(Appearance::dark);
    const QuickRetries quickly;
    {
        const DiskTrouble::FullDisk full;
        settings().appearance.setValue(Appearance::light);
        settle();
    }
    EXPECT_TRUE(waitUntil([] { return Files::read(Preferences::path()).value().contains("light"); }));
}

// The names of sessions edited by hand and by the program before it saw the file change: each keeps the other's, and
// where both renamed one session, the program's later rename stands.
TEST(Settings, AnObjectEditedByHandAndByTheProgramKeepsBothChanges)
{
    using Names = QMap<QString, QString>;
    struct Case {
        QByteArray byHand;
        Names program;
        QJsonObject saved;
    };
    const Case cases[] = {
        {R"({"a": "Alpha", "b": "Beta"})",
         {{"a", "Alpha"}, {"c", "Gamma"}},
         {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}}},
        {R"({"a": "Alpha", "b": "Beta"})", {}, {{"b", "Beta"}}},
        {R"({"a": "Hand", "b": "Beta"})", {{"a", "Program"}}, {{"a", "Program"}, {"b", "Beta"}}},
    };
    for (const Case& each : cases) {
        settings().sessionNames.setValue({{"a", "Alpha"}});
        settle();
        editByHand(R"({"SessionNames": )" + each.byHand + "}", false);
        settings().sessionNames.setValue(each.program);
        EXPECT_EQ(onDisk().value("SessionNames").toObject(), each.saved) << each.byHand.toStdString();
        EXPECT_EQ(Json::encode(settings().sessionNames()).toObject(), each.saved) << each.byHand.toStdString();
    }
}

// What the user writes by hand while a change waits for the disk stands, as it came later; what they left alone of the
// change is saved once it can be, also inside an object.
TEST(Settings, AnEditByHandOvertakesAChangeThatWaitsForASave)
{
    settings().appearance.setValue(Appearance::dark);
    const QuickRetries quickly;
    {
        const DiskTrouble::ReadOnlyFolder readOnly(Paths::parent(Preferences::path()));
        if (!readOnly.available())
            GTEST_SKIP() << "This file system can't make a folder read-only for root.";
        settings().appearance.setValue(Appearance::light);
        settings().terminalFontSize.setValue(15);
        settings().sessionNames.setValue({{"b", "Program"}});
        editByHand(R"({"Appearance": "system", "SessionNames": {"a": "Hand"}})", true);
        EXPECT_TRUE(waitUntil([] { return settings().appearance() == Appearance::system; }));
        EXPECT_EQ(settings().sessionNames(), (QMap<QString, QString>{{"a", "Hand"}, {"b", "Program"}}));
    }
    EXPECT_TRUE(waitUntil([] { return onDisk().contains("TerminalFontSize"); }));
    EXPECT_EQ(onDisk(),
              QJsonObject({{"Appearance", "system"},
                           {"SessionNames", QJsonObject{{"a", "Hand"}, {"b", "Program"}}},
                           {"TerminalFontSize", 15}}));
}

void protect(const QString& path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A file whose mode lets nobody write it is left as it is, also by root, whom the mode doesn't stop: the change holds,
// the user is told, and it is saved once the file may be written again.
TEST(Settings, AReadOnlyFileIsLeftAndTheChangeWaitsForIt)
{
    settings().appearance.setValue(Appearance::dark);
    const QByteArray saved = Files::read(Preferences::path()).value();
    const QuickRetries quickly;
    protect(Preferences::path(), 0444);
    QStringList told;
    Preferences::shared().onSaveFailure = [&](const QString& message) { told.append(message); };
    settings().appearance.setValue(Appearance::light);
    settle();
    Preferences::shared().onSaveFailure = nullptr;
    EXPECT_EQ(told,
              QStringList{"Couldn't write " + Paths::abbreviatingHome(Preferences::path()) + ": "
                          + qt_error_string(EACCES) + '.'});
    EXPECT_EQ(Files::read(Preferences::path()), saved);
    EXPECT_EQ(settings().appearance(), Appearance::light);

    protect(Preferences::path(), 0640);
    EXPECT_TRUE(waitUntil([] { return onDisk().value("Appearance") == "light"; }));
}

// An editor that removes the file before it writes the new one leaves a moment with no file: a change that waits for a
// save outlives it.
TEST(Settings, AChangeThatWaitsOutlivesAFileRemovedAndWrittenAgain)
{
    settings().terminalFontSize.setValue(14);
    settings().siteURL.setValue("http://127.0.0.1:3000");
    const QuickRetries quickly;
    const QByteArray loaded = Files::read(Preferences::path()).value();

    // An editor that removes the file and writes it again at once, before the change could be saved.
    protect(Preferences::path(), 0444);
    settings().terminalFontSize.setValue(15);
    Files::remove(Preferences::path());
    editByHand(loaded, false);
    EXPECT_TRUE(waitUntil([] { return onDisk().value("TerminalFontSize") == 15; }));
    EXPECT_EQ(onDisk().value("LumvaneSiteURL"), "http://127.0.0.1:3000");

    // One that is still away when the change is saved: the change is written, and the rest is as the user left it.
    protect(Preferences::path(), 0444);
    settings().terminalFontSize.setValue(16);
    Files::remove(Preferences::path());
    EXPECT_TRUE(waitUntil([] { return onDisk().value("TerminalFontSize") == 16; }));
    settle();
    EXPECT_EQ(settings().terminalFontSize(), 16);
    EXPECT_FALSE(onDisk().contains("LumvaneSiteURL"));
}

} // namespace
} // namespace lumvane::test
