#include "app/pages/FilePreview.h"

#include "app/relays/RelayPictures.h"
#include "base/Dates.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/PathSwap.h"
#include "support/Test.h"

#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <semaphore>

#include <sys/stat.h>

namespace lumvane::test {
namespace {

using enum FilePreview::Kind;

QString writePicture(QSize size, QImageIOHandler::Transformation turn = QImageIOHandler::TransformationNone)
{
    const QString path = inHome("picture.tiff");
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImageWriter writer(path);
    writer.setTransformation(turn);
    writer.write(image);
    return path;
}

void savePicture(const QString& path)
{
    Files::makeFolder(Paths::parent(path));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(path));
}

void link(const QString& path, const QString& target)
{
    Files::makeFolder(Paths::parent(path));
    std::filesystem::create_symlink(target.toStdString(), path.toStdString());
}

TEST(FilePreview, FitsAPictureIntoItsBoxAsItWillBeShown)
{
    for (const auto& [size, box] : QList<std::pair<QSize, QSize>>{
             {{1000, 500}, {560, 280}}, {{300, 2000}, {63, 420}}, {{10, 10}, {24, 24}}, {{200, 100}, {200, 100}}})
        EXPECT_EQ(await(FilePreview::of(writePicture(size))).box, box);

    const QString turned = writePicture({2000, 1500}, QImageIOHandler::TransformationRotate90);
    EXPECT_EQ(await(FilePreview::of(turned)).box, QSize(315, 420));
    EXPECT_EQ(await(FilePreview::thumbnail(turned, {315, 420})).size(), QSize(630, 840));
    EXPECT_EQ(await(FilePreview::thumbnail(turned, {200, 200})).size(), QSize(300, 400));
    EXPECT_EQ(await(FilePreview::thumbnail(writePicture({30, 20}), {200, 200})).size(), QSize(30, 20));
    EXPECT_EQ(await(FilePreview::of(writeInHome("talk.mp3", "x"))).box, QSize(480, 300));
    EXPECT_EQ(await(FilePreview::of(writeInHome("broken.pdf", "x"))).box, QSize(480, 300));
}

TEST(FilePreview, MeasuresAndDrawsAPDFByItsFirstPage)
{
    const QString path = inHome("letter.pdf");
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins({});
        QPainter painter(&writer);
        painter.fillRect(painter.window(), Qt::blue);
    }
    const FilePreview preview = await(FilePreview::of(path));
    EXPECT_EQ(preview.kind, picture);
    EXPECT_EQ(preview.box, QSize(296, 420)); // 595 by 842 points
    const QImage page = await(FilePreview::thumbnail(preview.shown, preview.box));
    EXPECT_EQ(page.size().scaled({592, 840}, Qt::KeepAspectRatio), QSize(592, 837));
    EXPECT_EQ(page.pixelColor(296, 420), Qt::blue);
}

TEST(FilePreview, TellsKindsByNameAndOpensNoPipe)
{
    for (const auto& [name, kind] : QList<std::pair<QString, FilePreview::Kind>>{{"a.HTML", page},
                                                                                 {"a.pdf", picture},
                                                                                 {"a.svg", picture},
                                                                                 {"a.zip", other},
                                                                                 {"main.ts", other},
                                                                                 {"a", other}})
        EXPECT_EQ(await(FilePreview::of(writeInHome(name, "x"))).kind, kind) << name;

    const QString pipe = inHome("pipe.png");
    EXPECT_EQ(await(FilePreview::of(pipe)).kind, missing);
    ASSERT_EQ(::mkfifo(qPrintable(pipe), 0600), 0);
    EXPECT_EQ(await(FilePreview::of(pipe)).kind, other);
    EXPECT_TRUE(await(FilePreview::thumbnail(pipe, {24, 24})).isNull());
}

// Another program may put a pipe in a document's place between the look at it and its reading, which would hold one
// of the few workers that read pictures, and so every picture after it.
TEST(FilePreview, APipePutInADocumentsPlaceHoldsNoWorker)
{
    const QString path = inHome("letter.pdf");
    {
        QPdfWriter writer(path);
        QPainter(&writer).fillRect(0, 0, 100, 100, Qt::blue);
    }
    const QByteArray document = Files::read(path).value();
    const PathSwap swap(
        path,
        [&](const QString& at) {
            QFile file(at);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(document);
        },
        [](const QString& at) { ::mkfifo(QFile::encodeName(at).constData(), 0600); });
    int measured = 0;
    for (int read = 0; read < 1000 || swap.swaps() < 1000; ++read) {
        auto preview = FilePreview::of(path);
        ASSERT_TRUE(waitUntil([&] { return preview.isReady(); }, 10s)) << "held after " << read << " reads";
        measured += await(std::move(preview)).box != QSize(480, 300);
    }
    EXPECT_GT(measured, 0);
}

// A document of a few kilobytes whose page draws a drawing that draws another ten times, `depth` deep: each level
// takes the library some ten times as long to draw.
QByteArray nestedDrawings(int depth)
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R"
                              " /Resources << /XObject << /F 5 0 R >> >> >>",
                              "<< /Length 5 >>\nstream\n/F Do\nendstream"};
    for (int level = 0; level <= depth; ++level) {
        const QByteArray content =
            level == depth ? "0 0 1 1 re f" : QByteArray("q 0.9 0 0 0.9 1 1 cm /F Do Q ").repeated(10);
        const QByteArray resources =
            level == depth ? "" : "/Resources << /XObject << /F " + QByteArray::number(6 + level) + " 0 R >> >>";
        objects.append("<< /Type /XObject /Subtype /Form /BBox [0 0 600 800] " + resources + " /Length "
                       + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray table = "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype number = 0; number < objects.size(); ++number) {
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(number + 1) + " 0 obj\n" + objects[number] + "\nendobj\n";
    }
    const QByteArray start = QByteArray::number(pdf.size());
    return pdf + table + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + start + "\n%%EOF\n";
}

// Documents that take long to draw, as many as an agent names, hold back neither the pictures nor their looks: those
// come while most of the documents still wait to be drawn, however busy the computer is.
TEST(FilePreview, ADocumentThatTakesLongToDrawHoldsBackNoPicture)
{
    const QString document = writeInHome("nested.pdf", nestedDrawings(4));
    const FilePreview nested = await(FilePreview::of(document));
    ASSERT_EQ(nested.box, QSize(315, 420));
    CancelToken gone;
    constexpr int named = 30;
    std::vector<Task<QImage>> drawing;
    drawing.reserve(named);
    for (int each = 0; each < named; ++each)
        drawing.push_back(FilePreview::thumbnail(nested.shown, nested.box, gone));
    const QString photo = writePicture({40, 30});
    EXPECT_EQ(await(FilePreview::of(photo)).kind, picture);
    EXPECT_EQ(await(FilePreview::thumbnail(photo, {200, 200})).size(), QSize(40, 30));
    EXPECT_LT(std::ranges::count_if(drawing, [](const Task<QImage>& each) { return each.isReady(); }), named / 2);
    // Only the document being drawn is drawn to its end.
    gone.cancel();
    for (Task<QImage>& each : drawing)
        EXPECT_TRUE(waitUntil([&] { return each.isReady(); }, 30s));
}

// A page or picture shows only what its links lead to within the folder that holds each link: a link out of it, or
// into the kernel's files, is the link's own row, whatever its name says.
TEST(FilePreview, FollowsNoLinkOutOfTheFolderThatHoldsIt)
{
    const QString project = inHome("project");
    const QString key = writeInHome(".ssh/id_ed25519", "-----BEGIN OPENSSH PRIVATE KEY-----");
    writeInHome("project/build/report.html", "<h1>Report</h1>");
    savePicture(inHome("Pictures/cat.png"));
    link(project + "/environ.html", "/proc/self/environ");
    link(project + "/key.html", key);
    link(project + "/up.html", "../.ssh/id_ed25519");
    link(project + "/zero.png", "/dev/zero");
    link(project + "/pictures", inHome("Pictures"));
    link(project + "/report.html", "build/report.html");
    link(project + "/docs/latest.html", "../build/report.html");
    link(project + "/docs/here.html", "latest.html");

    for (const auto& [name, kind] : QList<std::pair<QString, FilePreview::Kind>>{{"environ.html", other},
                                                                                 {"key.html", other},
                                                                                 {"up.html", other},
                                                                                 {"zero.png", other},
                                                                                 {"pictures/cat.png", other},
                                                                                 {"report.html", page},
                                                                                 {"docs/latest.html", other},
                                                                                 {"docs/here.html", other}}) {
        const FilePreview preview = await(FilePreview::of(Paths::join(project, name), project));
        EXPECT_EQ(preview.kind, kind) << name;
        EXPECT_EQ(preview.shown.isEmpty(), kind == other) << name;
    }
    EXPECT_EQ(await(FilePreview::of("/proc/self/status")).kind, other);
    // What was seen of a path named in the session's folder doesn't stand for it elsewhere.
    const QString report = Paths::join(project, "report.html");
    EXPECT_EQ(FilePreview::lastSeen(report, project).value_or(FilePreview()).kind, page);
    EXPECT_EQ(FilePreview::lastSeen(report), std::nullopt);
    EXPECT_EQ(await(FilePreview::of(report)).shown, Paths::join(project, "build/report.html"));
}

// A session started in the home folder doesn't make every link within the home one to follow.
TEST(FilePreview, AHomeFolderSessionFollowsNoLinkOutOfItsProjects)
{
    const QString key = writeInHome(".ssh/id_ed25519", "-----BEGIN OPENSSH PRIVATE KEY-----");
    link(inHome("proj/report.html"), "../.ssh/id_ed25519");
    link(inHome("proj/keys"), "../.ssh");
    savePicture(inHome("proj/shots/cat.png"));
    link(inHome("proj/cat.png"), "shots/cat.png");
    for (const std::optional<QString>& session : {std::optional(Paths::home()), std::optional<QString>()}) {
        const FilePreview report = await(FilePreview::of(inHome("proj/report.html"), session));
        EXPECT_EQ(report.kind, other);
        EXPECT_EQ(report.shown, "");
        EXPECT_EQ(await(FilePreview::of(inHome("proj/cat.png"), session)).shown, inHome("proj/shots/cat.png"));
    }
    EXPECT_EQ(await(background([] { return FilePreview::follow(inHome("proj/keys/id_ed25519"), Paths::home()); })),
              std::nullopt);
    EXPECT_EQ(await(background([] { return FilePreview::follow(inHome(".ssh/id_ed25519"), Paths::home()); })), key);
}

// A link that stays within its folder shows only a file of the kind that its name says: one put in the home folder
// doesn't show a key below it as a page.
TEST(FilePreview, ALinkShowsOnlyAFileOfTheKindItsNameSays)
{
    writeInHome(".ssh/id_ed25519", "-----BEGIN OPENSSH PRIVATE KEY-----");
    link(inHome("report.html"), ".ssh/id_ed25519");
    link(inHome("notes.html"), ".ssh");
    writeInHome("site/index.htm", "<h1>Site</h1>");
    link(inHome("site.html"), "site/index.htm");
    savePicture(inHome("shots/cat.png"));
    link(inHome("cat.jpg"), "shots/cat.png");
    for (const auto& [name, kind] : QList<std::pair<QString, FilePreview::Kind>>{
             {"report.html", other}, {"notes.html", other}, {"site.html", page}, {"cat.jpg", picture}}) {
        const FilePreview preview = await(FilePreview::of(inHome(name), Paths::home()));
        EXPECT_EQ(preview.kind, kind) << name;
        EXPECT_EQ(preview.shown.isEmpty(), kind == other) << name;
    }
}

// A name cut short by a NUL, from a percent-encoded address or a tool's JSON, names no file at all.
TEST(FilePreview, ANameThatHoldsANulIsNoFile)
{
    const QString key = writeInHome(".ssh/id_ed25519", "-----BEGIN OPENSSH PRIVATE KEY-----");
    EXPECT_EQ(await(FilePreview::of(key + QChar(0) + ".html", Paths::home())).kind, missing);
}

// The pictures of a relayed message keep to the same rule as a file card's.
TEST(FilePreview, ARelayedPictureFollowsNoLinkOutOfItsFolder)
{
    savePicture(inHome("Pictures/private.png"));
    savePicture(inHome("proj/shots/cat.png"));
    link(inHome("proj/private.png"), "../Pictures/private.png");
    link(inHome("proj/cat.png"), "shots/cat.png");
    Messages::Message message{.at = Dates::now().addSecs(10), .body = "See ~/proj/private.png and ~/proj/cat.png"};
    const QList<RelayPictures::Found> found = await(RelayPictures::find(message, Paths::home()));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].path, inHome("proj/cat.png"));
    EXPECT_EQ(found[0].shown, inHome("proj/shots/cat.png"));
}

TEST(FilePreview, ReadsNothingThatALinkPutInPlaceOfTheShownFileLeadsTo)
{
    const QString photo = inHome("project/photo.png");
    savePicture(photo);
    const FilePreview preview = await(FilePreview::of(photo, inHome("project")));
    ASSERT_EQ(preview.kind, picture);
    EXPECT_FALSE(await(FilePreview::thumbnail(preview.shown, preview.box)).isNull());

    Files::remove(photo);
    savePicture(inHome("secret.png"));
    link(photo, inHome("secret.png"));
    EXPECT_TRUE(await(FilePreview::thumbnail(preview.shown, preview.box)).isNull());
    EXPECT_FALSE(FilePreview::stillShown(preview.shown));
}

// What is read is the file that was found, by no link: another program may put a link in its place after the look,
// for as long as it likes before a relayed message's pictures come near sight, or in the instant before a read.
TEST(FilePreview, DecodesNoPictureThatALinkPutInPlaceAfterTheLookLeadsTo)
{
    Files::makeFolder(inHome("Pictures"));
    QImage secret(8, 8, QImage::Format_RGB32);
    secret.fill(Qt::red);
    ASSERT_TRUE(secret.save(inHome("Pictures/private.png")));
    const QString cat = inHome("proj/cat.png");
    savePicture(cat);
    const Messages::Message message{.at = Dates::now().addSecs(10), .body = "See ~/proj/cat.png"};
    const QList<RelayPictures::Found> found = await(RelayPictures::find(message, Paths::home()));
    ASSERT_EQ(found.size(), 1);
    Files::remove(cat);
    link(cat, inHome("Pictures/private.png"));
    EXPECT_TRUE(await(FilePreview::thumbnail(found[0].shown, {200, 200})).isNull());
    EXPECT_TRUE(await(FilePreview::thumbnail(cat, {200, 200})).isNull());

    Files::remove(cat);
    savePicture(cat);
    const FilePreview preview = await(FilePreview::of(cat, inHome("proj")));
    ASSERT_EQ(preview.kind, picture);
    const PathSwap swap(
        cat,
        [](const QString& at) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::green);
            image.save(at, "PNG");
        },
        [](const QString& at) { link(at, inHome("Pictures/private.png")); });
    int shown = 0;
    for (int read = 0; read < 300 || swap.swaps() < 300; ++read) {
        const QImage image = await(FilePreview::thumbnail(preview.shown, preview.box));
        ASSERT_TRUE(image.isNull() || image.pixelColor(0, 0) == Qt::green) << "read through the link " << read;
        shown += !image.isNull();
    }
    EXPECT_GT(shown, 0);
}

TEST(FilePreview, RefusesAPictureThatClaimsMorePixelsThanAnyCameraTakes)
{
    const QString huge = inHome("huge.png");
    QImage image(10'001, 10'001, QImage::Format_Mono); // a hundred million pixels, in a few kilobytes
    image.fill(0);
    ASSERT_TRUE(image.save(huge));
    const FilePreview preview = await(FilePreview::of(huge));
    EXPECT_EQ(preview.box, QSize(420, 420));
    EXPECT_TRUE(await(FilePreview::thumbnail(preview.shown, preview.box)).isNull());
}

// Pictures have workers of their own: with every shared worker taken, they are still read, and a load whose view
// is gone before it starts reads nothing.
TEST(FilePreview, ReadsPicturesOnWorkersOfTheirOwnAndDropsACancelledLoad)
{
    const QString photo = writePicture({40, 30});
    std::counting_semaphore<> release(0);
    constexpr int shared = 32;
    std::vector<Task<>> busy;
    busy.reserve(shared);
    for (int worker = 0; worker < shared; ++worker)
        busy.push_back(background([&release] { release.acquire(); }));
    EXPECT_EQ(await(FilePreview::thumbnail(photo, {200, 200}), 10s).size(), QSize(40, 30));
    release.release(shared);
    for (Task<>& task : busy)
        await(std::move(task));

    CancelToken gone;
    gone.cancel();
    EXPECT_THROW(await(FilePreview::thumbnail(photo, {200, 200}, gone)), Cancelled);
}

} // namespace
} // namespace lumvane::test
