// Missing art fails silently, so these prove that the resources hold everything that the code names.

#include "support/Test.h"
#include "ui/art/LocalLook.h"
#include "ui/art/TownArt.h"
#include "ui/kit/HeaderIcon.h"
#include "ui/kit/Theme.h"

#include <QFontInfo>
#include <QPainter>
#include <QRawFont>

namespace lumvane::test {
namespace {

// A picture is drawable if it has the exact size and a colour for each character but the dot,
// which stays clear. A character without a colour would just leave a hole, so it has to be looked
// for here.
void expectDrawable(const Sprite& rows, QSize size, const SpriteColors& colors)
{
    EXPECT_EQ(rows.size(), size.height());
    for (const QString& row : rows) {
        EXPECT_EQ(row.size(), size.width());
        for (const QChar character : row)
            EXPECT_TRUE(character == u'.' || colors.contains(character)) << qPrintable(row);
    }
}

TEST(ShippedArt, HasTenWholeFramesOfEveryPerson)
{
    const auto& art = KinnArt::shared();
    ASSERT_TRUE(art && art->coordinator);
    for (const char* tool : {"claude", "codex", "gemini", "agy", "cursor-agent", "hermes"})
        EXPECT_GE(art->runtimes.value(KinnArt::runtime(tool)).size(), 2) << tool;
    EXPECT_GE(art->runtimes.value("other").size(), 10);

    // The coordinator is kept apart from the runtimes, so it is added by hand to go through the
    // same checks.
    QList people{*art->coordinator};
    for (const auto& figures : art->runtimes)
        people += figures;
    QSet<Sprite> shapes;
    for (const KinnArt::Kinn& kinn : people) {
        SCOPED_TRACE(kinn.seed.toStdString());
        const QList<Sprite> frames = kinn.down + kinn.left + kinn.right + QList<Sprite>{kinn.blink};
        // The set drops equal frames, so a frame that was copied and never redrawn brings the
        // count below ten.
        EXPECT_EQ(QSet<Sprite>(frames.begin(), frames.end()).size(), 10);
        for (const Sprite& frame : frames)
            expectDrawable(frame, KinnArt::size.toSize(), art->colors(kinn));
        // Rows hold characters and no colours, so two people with the same outline fall together
        // here even if their palettes differ.
        shapes << kinn.down.first();
    }
    EXPECT_EQ(shapes.size(), people.size()) << "two people differ only in colour";
}

TEST(ShippedArt, HasEveryIconAndHome)
{
    const auto& art = TownArt::shared();
    ASSERT_TRUE(art);
    for (const char* name : {"sun", "moon", "alert", "bolt", "check", "zzz", "star", "heart", "screen", "letter"}) {
        SCOPED_TRACE(name);
        expectDrawable(TownArt::icon(name), {10, 10}, art->colors());
    }
    // projectHomes leaves out homes that are too large, so one that outgrew its limit lowers this
    // count too.
    EXPECT_EQ(art->projectHomes().size(), 12);
    for (const Sprite& home : art->projectHomes())
        expectDrawable(home, TownArt::image(home).size(), art->colors());

    // This holds only while settings is the last value of the enum; an icon added after it has to
    // take its place here.
    EXPECT_EQ(allHeaderIcons().size(), static_cast<int>(HeaderIcon::settings) + 1);
    for (const HeaderIcon icon : allHeaderIcons())
        expectDrawable(headerIconRows(icon), {12, 12}, {{"#", 0}});
    EXPECT_FALSE(QImage(":/icons/lumvane.png").isNull());
}

TEST(ShippedArt, PixelFontHasEveryCharacterAndSharpEdges)
{
    QString text = "…·•–—−×‘’“”°→›";
    for (char16_t character = u' '; character <= u'~'; ++character)
        text += character;
    // A QRawFont is this one file alone, whereas a QFont would quietly take a missing character
    // from another font.
    const QRawFont raw(QString(":/fonts/LumvanePixel.ttf"), 10);
    for (const QChar character : text)
        EXPECT_TRUE(raw.supportsCharacter(character)) << int(character.unicode());

    for (const int size : {10, 20}) {
        const QFont font = Theme::pixel(size);
        // QFontInfo tells which font was really matched, so a substitute is noticed before the
        // tones are counted.
        EXPECT_EQ(QFontInfo(font).family(), "Lumvane Pixel");
        QImage image(1600, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(0, 20, text);
        QSet<QRgb> tones;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                tones << image.pixel(x, y);
        }
        // The two tones are the ink and the paper. Smoothed edges would add greys between them.
        EXPECT_EQ(tones.size(), 2) << "at size " << size;
    }
}

} // namespace
} // namespace lumvane::test
