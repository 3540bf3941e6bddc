/*
 * Tests how the app reads the machine it runs on: power supplies, memory pressure, Docker's files
 * and the Trash. Each test lays out files in the sandbox or passes in text, then compares what is
 * read, so the real computer's state plays no part.
 */
#include "base/Files.h"
#include "base/Paths.h"
#include "platform/DockerInstall.h"
#include "platform/PowerSource.h"
#include "platform/SystemLoad.h"
#include "platform/Trash.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(PowerSource, ReadsTheComputersOwnSupplies)
{
    // A mouse reports a battery too, but its scope is Device, so its 5 percent must not pass for
    // the computer's.
    const QString mouse = " mouse/type=Battery mouse/scope=Device mouse/capacity=5 mouse/status=Discharging";
    const QString battery = " BAT0/type=Battery BAT0/energy_now=499 BAT0/energy_full=1000 BAT0/status=Discharging";
    // 499 of 1000 is 49.9 percent and reads as 49. One supply online is enough to count as plugged
    // in, and a full charge of 0 gives no percentage.
    const std::pair<QString, PowerSource> cases[] = {
        {"", {true, {}}},
        {mouse, {true, {}}},
        {"usb/type=USB usb/online=0", {true, {}}},
        {"AC/type=Mains AC/online=0" + battery + mouse, {false, 49}},
        {"AC/type=Mains AC/online=0 usb/type=USB usb/online=1" + battery, {true, 49}},
        {battery, {false, 49}},
        {"BAT0/type=Battery BAT0/capacity=80 BAT0/status=Charging", {true, 80}},
        {"BAT0/type=Battery BAT0/charge_now=1 BAT0/charge_full=0", {true, {}}},
        {"AC/type=Mains AC/online=0 BAT0/type=Battery BAT0/present=0", {true, {}}},
    };
    for (const auto& [files, expected] : cases) {
        // Clears the supplies of the case before, which would otherwise be read along with the new
        // ones.
        Files::removeTree(inHome("supplies"));
        // "AC/online=0" becomes the file supplies/AC/online with the line "0".
        for (const QString& file : files.split(u' ', Qt::SkipEmptyParts))
            writeInHome("supplies/" + file.section(u'=', 0, 0), file.section(u'=', 1).toUtf8() + '\n');
        EXPECT_EQ(PowerSource::read(inHome("supplies")), expected) << files;
    }
}

TEST(SystemLoad, MemoryPressureFollowsHowLongTasksWait)
{
    // The avg60 figure stays at a high 90.00 throughout, so the normal case passes only if it is
    // ignored.
    const auto level = [](const QString& some, const QString& full) {
        return SystemLoad::memoryPressure("some avg10=" + some + " avg60=90.00 total=1\nfull avg10=" + full
                                          + " total=1\n");
    };
    EXPECT_EQ(level("0.50", "0.10"), SystemLoad::Memory::normal);
    EXPECT_EQ(level("12.00", "3.00"), SystemLoad::Memory::warning);
    EXPECT_EQ(level("60.00", "35.00"), SystemLoad::Memory::critical);
    EXPECT_EQ(SystemLoad::memoryPressure(""), std::nullopt);
}

TEST(DockerInstall, PrefersWhatTheUserInstalled)
{
    const QString root = qEnvironmentVariable("LUMVANE_DOCKER_ROOT");
    // Stops the test here, since with an empty root the writes below would aim at the real
    // /usr/bin.
    ASSERT_FALSE(root.isEmpty()) << "The sandbox must hide this computer's Docker.";
    const QString systemctl = scriptProgram("systemctl", "");
    EXPECT_FALSE(DockerInstall::tool() || DockerInstall::socket() || DockerInstall::startCommand());

    // Earlier files stay in place, so each new one must win over those before it, and the one in
    // the home folder over all.
    for (const QString& tool :
         {root + "/usr/bin/docker", root + "/usr/local/bin/docker", inHome(".docker/bin/docker")}) {
        Files::write(tool, "", 0755);
        EXPECT_EQ(DockerInstall::tool(), tool);
    }
    for (const QString& folder :
         {root + "/var/run", qEnvironmentVariable("XDG_RUNTIME_DIR"), inHome(".docker/desktop")}) {
        Files::write(folder + "/docker.sock", "");
        EXPECT_EQ(DockerInstall::socket(), folder + "/docker.sock");
    }
    Files::write(root + "/usr/sbin/dockerd", "", 0755);
    EXPECT_EQ(DockerInstall::startCommand(), (QStringList{systemctl, "start", "docker"}));
    // The daemon is still there, so this shows that Docker Desktop is preferred to it.
    Files::makeFolder(root + "/opt/docker-desktop");
    EXPECT_EQ(DockerInstall::startCommand(), (QStringList{systemctl, "--user", "start", "docker-desktop"}));
}

TEST(Trash, TakesAFileOrSaysWhyNot)
{
    const QString file = Paths::join(Paths::home(), "old.txt");
    Files::write(file, "x");
    Trash::take(file);
    EXPECT_FALSE(Files::exists(file));
    // The file is gone by now, so a second try must fail, with the home folder shortened to ~ in
    // the message.
    EXPECT_EQ(failureOf([&] { Trash::take(file); }),
              "Couldn't move ~/old.txt to the Trash: No such file or directory.");
}

} // namespace
} // namespace lumvane::test
