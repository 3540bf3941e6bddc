/*
 * Tests how Docker's disk use is read, grouped and cleaned up. DockerDisk parses a JSON report,
 * adds up sizes and sorts containers, volumes and networks into stacks; DockerContainers runs the
 * commands that list and remove them; DockerApp starts Docker and measures its disk file.
 * ScriptedDocker answers in Docker's place and records the commands, so the tests can check their
 * order as well as their outcome.
 */
#include "base/Files.h"
#include "base/Lists.h"
#include "core/docker/DockerApp.h"
#include "core/docker/DockerContainers.h"
#include "support/ScriptedDocker.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Labels = DockerDisk::Labels;

// Several tests share this report, so a changed size or label moves more than one expected value.
// The three containers name their images in three ways: without a tag, with one, and by the first
// 12 digits of the id. Counts and sizes are strings, as Docker prints them, and some are missing,
// null or "N/A".
const QString report = R"json({
"Images": [
  {"ID": "sha256:aaaaaaaaaaaa1111", "Repository": "web", "Tag": "latest", "Size": "1GB", "UniqueSize": "100B", "Containers": "2"},
  {"ID": "sha256:bbbbbbbbbbbb2222", "Repository": "<none>", "Tag": "<none>", "Size": "20B", "Containers": "1"},
  {"ID": "sha256:cccccccccccc3333", "Repository": "old", "Tag": "1.2", "Size": "3B", "Containers": "N/A"}],
"Containers": [
  {"ID": "c1", "Names": "web-1", "Image": "web", "State": "created", "Status": "Created", "Size": "1kB (virtual 1GB)",
   "Labels": "com.docker.compose.project=web", "Networks": "bridge,web_default"},
  {"ID": "c2", "Names": "web-2", "Image": "web:latest", "State": "exited", "Status": "Exited (137) 2 days ago",
   "Labels": "com.docker.compose.project=web,com.docker.compose.project.working_dir=/srv/web", "Networks": "web_default,db"},
  {"ID": "c3", "Names": "redis", "Image": "bbbbbbbbbbbb", "State": "paused", "Status": "Up (Paused) 1 hour", "Size": null}],
"Volumes": [
  {"Name": "web_data", "Size": "5kB", "Links": "1", "Labels": "com.docker.compose.project=web"},
  {"Name": "db", "Links": "0", "Labels": "com.supabase.cli.project=blog"}],
"BuildCache": [{"Size": "10kB", "InUse": "true"}, {"Size": "20kB", "InUse": "false"}]})json";

QStringList names(const QList<DockerDisk::Image>& images)
{
    return Lists::mapped(images, &DockerDisk::Image::name);
}

TEST(DockerDisk, ReadsSizes)
{
    // Units with an "i" count by 1024: 1.5 × 1,073,741,824 = 1,610,612,736. The product is cut and
    // not rounded, so 8.2 million, which floating point holds slightly too low, ends as 8,199,999.
    // A size beyond the range stops at the largest number.
    const std::pair<QString, qint64> cases[] = {
        {"", 0},
        {"N/A", 0},
        {"1.2.3GB", 0},
        {" 512B", 512},
        {"345kB", 345'000},
        {"8.2MB", 8'199'999},
        {"1.5GiB", 1'610'612'736},
        {"2TiB", 2},
        {"99999999999TB", std::numeric_limits<qint64>::max()},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(DockerDisk::bytes(text), bytes) << text;
}

TEST(DockerDisk, AnImageWithTwoTagsIsOfferedOnce)
{
    const DockerDisk disk = DockerDisk::parse(R"json({"Images": [
  {"ID": "sha256:aaaaaaaaaaaa1111", "Repository": "web", "Tag": "1", "Size": "1GB", "Containers": "1"},
  {"ID": "sha256:aaaaaaaaaaaa1111", "Repository": "web", "Tag": "2", "Size": "1GB", "Containers": "1"}],
"Containers": [{"ID": "c1", "Names": "web-1", "Image": "web:2", "State": "exited", "Status": "Exited (0)"}]})json");
    // Both entries have the same id. The image must appear once, under the tag that its container
    // names.
    EXPECT_THAT(names(disk.imagesOnlyUsed(disk.containers)), ElementsAre("web:2"));
}

TEST(DockerDisk, CountsOnlyPlainDecimals)
{
    // A sign is accepted but a space on either side isn't, and whatever can't be read counts as 0.
    const std::pair<QString, int> cases[] = {{"2", 2}, {"+2", 2}, {"-1", -1}, {" 2", 0}, {"2 ", 0}, {"N/A", 0}};
    for (const auto& [text, count] : cases) {
        const DockerDisk disk = DockerDisk::parse(
            QString(R"({"Images": [{"ID": "a", "Repository": "r", "Tag": "t", "Size": "1B", "Containers": "%1"}],
"Volumes": [{"Name": "v", "Links": "%1"}]})")
                .replace("%1", text));
        EXPECT_EQ(disk.images[0].containers, count) << text;
        EXPECT_EQ(disk.volumes[0].links, count) << text;
    }
}

TEST(DockerDisk, ReadsLabelsAndKeepsCommasInFolders)
{
    // An entry is split at its first "=" after any leading one, so "=b=x=y" gives b the value
    // "x=y". The later "a" wins, and entries without a value are dropped.
    EXPECT_EQ(DockerDisk::labels("a=0,,a=1,=b=x=y,c,d="), (Labels{{"a", "1"}, {"b", "x=y"}}));
    for (const QString key : {"com.docker.compose.project.working_dir", "com.supabase.cli.workdir"}) {
        // Labels are separated by commas, which folders may contain as well. In these two labels a
        // piece stays part of the folder unless it looks like a label of its own: " b=c" begins
        // with a space and stays, while "empty=" ends the folder and is then dropped.
        for (const QString folder : {"/src/Smith, Jones/app", "/src/a,b,,c", "/src/a, b=c"}) {
            EXPECT_EQ(DockerDisk::labels(key + '=' + folder + ",empty=,x=1,2"), (Labels{{key, folder}, {"x", "1"}}));
            EXPECT_EQ(DockerDisk::labels(key + '=' + folder).value(key), folder);
        }
    }
}

TEST(DockerDisk, AddsUpAndFindsWhatIsUnused)
{
    const DockerDisk disk = DockerDisk::parse(report);
    // The unique size counts where there is one: 100 + 20 + 3, not the 1 GB of the first image.
    EXPECT_EQ(disk.imageBytes(), 123);
    // 123 for the images, 1,000 for the containers, 5,000 for the volumes and 30,000 for the build
    // cache, including the part in use.
    EXPECT_EQ(disk.totalBytes(), 36'123);
    EXPECT_EQ(disk.reclaimableBuildCache(), 20'000);
    EXPECT_THAT(names(disk.unusedImages()), ElementsAre("old:1.2"));
    EXPECT_EQ(disk.unusedVolumes(), disk.volumes.mid(1));
    // A container that was created but never started counts as stopped; a paused one doesn't.
    EXPECT_EQ(disk.stoppedContainers(), disk.containers.mid(0, 2));
    EXPECT_THAT(names(disk.imagesOnlyUsed(disk.containers)), ElementsAre("web:latest", "bbbbbbbbbbbb"));
    // The image has two containers and only one of them is given, so removing that one wouldn't
    // free it.
    EXPECT_THAT(disk.imagesOnlyUsed({disk.containers[0]}), IsEmpty());
    // Eleven digits are one too few for a short id, and "old" without a tag means "old:latest",
    // which isn't "old:1.2".
    EXPECT_FALSE(disk.images[1].matches("bbbbbbbbbbb") || disk.images[2].matches("old"));

    EXPECT_EQ(DockerDisk::parse("{}"), DockerDisk());
    // A missing list is fine, but an entry in a list must have its fields, and with the expected
    // type: a number for "Links" is refused.
    for (const char* broken : {"", "[]", R"({"Images": [{"ID": "a"}]})", R"({"Volumes": [{"Name": "a", "Links": 1}]})"})
        EXPECT_THROW(DockerDisk::parse(broken), Json::DecodingError) << broken;
}

TEST(DockerDisk, GroupsIntoStacks)
{
    const auto stacks = DockerDisk::parse(report).stacks();
    // The largest stack comes first. The other two have no known size, so their names decide.
    ASSERT_THAT(Lists::mapped(stacks, &DockerDisk::Stack::name), ElementsAre("web", "blog", "redis"));
    EXPECT_EQ(stacks[0].bytes(), 6000);
    EXPECT_EQ(stacks[0].dataBytes(), 5000);
    // The first container has no folder label, so the folder comes from the second. The time below
    // is also the second's, taken from the end of its status text.
    EXPECT_EQ(stacks[0].folder(), "/srv/web");
    EXPECT_EQ(stacks[0].stoppedSince(), "2 days ago");
    EXPECT_TRUE(stacks[1].isSupabase() && !stacks[0].isSupabase());
    EXPECT_EQ(stacks[2].running(), 1);
    EXPECT_EQ(stacks[2].stoppedSince(), std::nullopt);
}

TEST(DockerDisk, OrdersTiesAndNetworksByCodePoint)
{
    // By UTF-16 unit, a character beyond U+FFFF would come before U+FB01.
    const QString ligature = QString::fromUtf8("\uFB01");
    // In UTF-16 this character starts with the unit D83D, which is less than FB01.
    const QString face = QString::fromUtf8("\U0001F600");
    DockerDisk disk;
    for (const QString& name : {face, ligature, QString("b")})
        disk.containers.append({.name = name, .bytes = name == "b" ? 10 : 5, .networks = {face, ligature, "bridge"}});
    const auto stacks = disk.stacks();
    EXPECT_THAT(Lists::mapped(stacks, &DockerDisk::Stack::name), ElementsAre("b", ligature, face));
    // The bridge network belongs to Docker itself and not to the stack, so it isn't listed.
    EXPECT_THAT(stacks[0].networks(), ElementsAre(ligature, face));
}

TEST(DockerDisk, MatchesStacksToAProjectByFolderOrName)
{
    Files::makeFolder(inHome("web/backend"));
    QFile::link(inHome("web"), inHome("link"));
    DockerDisk disk;
    // A name matches if the project's name, in either case, is followed by "-" or "_". "webapp"
    // merely begins with the same letters.
    for (const char* name : {"web-dev", "web_db", "webapp"})
        disk.containers.append({.name = name});
    // This folder leads through the link into the project, so links have to be resolved before
    // comparing. "website" below shares the beginning of the path but isn't inside the folder.
    disk.containers.append({.name = "api", .labels = {{DockerDisk::composeFolderLabel, inHome("link/backend")}}});
    disk.containers.append({.name = "site", .labels = {{DockerDisk::composeFolderLabel, inHome("website")}}});
    EXPECT_THAT(Lists::mapped(disk.stacks("Web", {inHome("web")}), &DockerDisk::Stack::name),
                ElementsAre("api", "web-dev", "web_db"));
    // Folders are compared as given.
    EXPECT_THAT(Lists::mapped(disk.stacks("Web", {inHome("web/"), "/"}), &DockerDisk::Stack::name),
                ElementsAre("web-dev", "web_db"));
}

TEST(DockerContainers, SpeaksToTheLocalSocketWhateverTheContext)
{
    const ScriptedDocker script;
    // The program prints its arguments and then the context it was given, or "none" if the
    // variable isn't set. The expected "none" shows that the variable is removed as well as
    // overruled by --host.
    Files::write(inHome(".docker/bin/docker"), "#!/bin/sh\necho \"$* ${DOCKER_CONTEXT-none}\"", 0755);
    qputenv("DOCKER_CONTEXT", "production");
    EXPECT_EQ(DockerContainers().run({"info"}, 10s),
              "--host unix://" + inHome(".docker/run/docker.sock") + " info none\n");
}

TEST(DockerContainers, ListsAllOrFailsInDockersWords)
{
    ScriptedDocker script;
    const DockerContainers docker;
    EXPECT_THAT(docker.list(), IsEmpty());
    const QString line = R"({"ID":"c1","Names":"db","Image":"postgres","State":"running","Status":"Up","Size":0})";
    // Line ends differ on purpose: a carriage return after the first entry and U+2028 after the
    // second must not spoil the JSON.
    script.answer("container ls", line + "\r\n" + line + QChar(0x2028));
    const DockerContainer container{"c1", "db", "postgres", DockerDisk::ContainerState::running, "Up"};
    EXPECT_THAT(docker.list(), ElementsAre(container, container));
    // One line that isn't JSON fails the whole list, since a shortened list would look like a
    // complete one.
    script.answer("container ls", line + "\nWARNING\n");
    EXPECT_THROW(docker.list(), Json::DecodingError);

    EXPECT_TRUE(docker.isRunning());
    script.fail("", "permission denied\n");
    EXPECT_FALSE(docker.isRunning());
    EXPECT_EQ(failureOf([&] { docker.disk(); }), "permission denied\n");
    // Blank error output says nothing, so a sentence of our own takes its place.
    script.fail("", " \n");
    EXPECT_EQ(failureOf([&] { docker.clearBuildCache(); }), "Docker could not complete the operation.");
}

TEST(DockerContainers, RemovesDataOnlyWhenAskedAndAfterTheContainers)
{
    ScriptedDocker script;
    const DockerContainers docker;
    const auto stack = DockerDisk::parse(report).stacks().first();
    const QString containers = "container rm --force -- c1 c2";

    // With true the data is kept: the volume and the networks aren't touched.
    docker.remove(stack, true);
    // Taking the commands also empties the record, so each check sees what ran since the one
    // before.
    EXPECT_THAT(script.takeCommands(), ElementsAre(containers));

    // The first network can't be removed, yet the second is still tried and no error is raised.
    // The volume has to wait for the containers, because Docker refuses to remove one that is in
    // use.
    script.fail("network rm -- db");
    docker.remove(stack, false);
    EXPECT_THAT(script.takeCommands(),
                ElementsAre(containers, "volume rm -- web_data", "network rm -- db", "network rm -- web_default"));

    // If the containers can't be removed, everything after them is left alone, so no data is lost
    // while they still exist.
    script.fail("container rm", "busy");
    EXPECT_EQ(failureOf([&] { docker.remove(stack, false); }), "busy");
    EXPECT_THAT(script.takeCommands(), ElementsAre(containers));

    docker.remove({.name = "empty"}, false);
    docker.stop({});
    EXPECT_THAT(script.takeCommands(), IsEmpty());

    // A failed removal doesn't stop the others; the ids that failed are returned.
    script.fail("image rm -- a");
    EXPECT_THAT(docker.removeImages({"a", "b"}), ElementsAre("a"));
    EXPECT_THAT(script.takeCommands(), ElementsAre("image rm -- a", "image rm -- b"));
}

TEST(DockerApp, OpensThroughSystemctlAndMeasuresItsDisk)
{
    // The script notes its arguments and then fails, so one call shows both the command and the
    // error.
    scriptProgram("systemctl", R"(echo "$*" > "$HOME/started"; exit 1)");
    writeInHome(".config/systemd/user/docker.service", "");
    EXPECT_TRUE(DockerApp::installed());
    // A start that fails says so.
    EXPECT_THAT(failureOf([] { await(DockerApp::open()); }).toStdString(),
                testing::StartsWith("Docker didn't start: "));
    EXPECT_TRUE(Files::readText(inHome("started")).value_or("").startsWith("--user start docker"));

    EXPECT_EQ(DockerApp::diskFileBytes(), std::nullopt);
    // The file claims 1 GiB but holds four written bytes. What counts is the space taken on the
    // disk, so less than 1 MiB is expected.
    QFile::resize(writeInHome(".docker/desktop/vms/0/data/Docker.raw", "data"), 1 << 30);
    EXPECT_THAT(DockerApp::diskFileBytes(), testing::Optional(testing::Lt(1 << 20)));
}

} // namespace
} // namespace lumvane::test
