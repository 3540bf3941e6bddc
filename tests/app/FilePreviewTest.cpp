#include "app/FilePreview.h"

#include "support/Test.h"

#include <QImageWriter>

#include <sys/stat.h>

namespace lumvane::test {
namespace {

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

TEST(FilePreview, FitsAPictureIntoItsBoxAsItWillBeShown)
{
    for (const auto& [size, box] : QList<std::pair<QSize, QSize>>{
             {{1000, 500}, {560, 280}}, {{300, 2000}, {63, 420}}, {{10, 10}, {24, 24}}, {{200, 100}, {200, 100}}})
        EXPECT_EQ(await(FilePreview::of(writePicture(size))).box, box);

    const QString turned = writePicture({2000, 1500}, QImageIOHandler::TransformationRotate90);
    EXPECT_EQ(await(FilePreview::of(turned)).box, QSize(315, 420));
    EXPECT_EQ(await(FilePreview::thumbnail(turned, {315, 420})).size(), QSize(630, 840));
    EXPECT_EQ(FilePreview::picture(turned, {200, 200}).size(), QSize(300, 400));
    EXPECT_EQ(FilePreview::picture(writePicture({30, 20}), {200, 200}).size(), QSize(30, 20));
    EXPECT_EQ(await(FilePreview::of(writeInHome("talk.mp3", "x"))).box, QSize(480, 300));
}

TEST(FilePreview, TellsKindsByNameAndOpensNoPipe)
{
    using enum FilePreview::Kind;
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
    EXPECT_TRUE(FilePreview::picture(pipe, {24, 24}).isNull());
}

} // namespace
} // namespace lumvane::test
