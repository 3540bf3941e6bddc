/*
 * Checks how pixel art gets from its files to the screen: reading colours and JSON, choosing a
 * person or home, and turning rows of characters into images. A row holds one character for each
 * pixel, and SpriteColors gives the colour of a character. Most tests build small art by hand, so
 * their results don't depend on the pictures in the resources; LocalLook works on the shared ones.
 */
#include "support/Test.h"
#include "ui/art/ArtFiles.h"
#include "ui/art/KinnTile.h"
#include "ui/art/LocalLook.h"
#include "ui/art/TownArt.h"
#include "ui/kit/PixelArt.h"

#include <QPainter>

namespace lumvane::test {
namespace {

TEST(ArtFiles, ReadsColours)
{
    // The first character is dropped whatever it is, so "FF8A6B" reads as F8A6B. One to eight hex
    // digits may follow it; nine would not fit into a QRgb, and a space is no digit.
    const std::pair<const char*, std::optional<QRgb>> cases[]{
        {"#FF8a6b", 0xFF8A6B}, {"FF8A6B", 0xF8A6B}, {"#11FF8A6B", 0x11FF8A6B}, {"#", {}}, {"", {}},
        {"#12345G", {}},       {"# 12", {}},        {"#111223344", {}},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(ArtFiles::color(text), color) << text;
}

TEST(ArtFiles, OnlyTheCoordinatorMayBeMissing)
{
    EXPECT_TRUE(Json::tryRead<KinnArt>(R"({"keys": "a", "runtimes": {}, "coordinator": null})"));
    EXPECT_FALSE(Json::tryRead<TownArt>(R"({"palette": {}, "settlements": {}, "icons": {}})"));
    EXPECT_FALSE(ArtFiles::read<TownArt>("Nowhere"));
}

TEST(KinnArt, PairsKeysWithAPersonsColours)
{
    KinnArt art;
    // Keys and palette are paired by position: a with 1, b with 2, the second a with an empty
    // colour, and c with nothing. The later a takes the colour of the first one away, so only b is
    // left.
    art.keys = "abac";
    KinnArt::Kinn kinn;
    kinn.palette = {"#000001", "#000002", ""};
    EXPECT_EQ(art.colors(kinn), (SpriteColors{{"b", 2}}));
}

TEST(KinnArt, PicksThePersonOfATool)
{
    // The hash is 32-bit FNV-1a over the UTF-8 bytes, so "é" goes in as two bytes. Any change to
    // it would give tools other people.
    EXPECT_EQ(KinnArt::hash(""), 0x811c9dc5);
    EXPECT_EQ(KinnArt::hash("a"), 0xe40c292c);
    EXPECT_EQ(KinnArt::hash("é"), 0x1e9de8c1);

    KinnArt art;
    art.runtimes = {{"other", QList<KinnArt::Kinn>(7)}, {"codex", {}}};
    // A tool without a runtime of its own gets one of the others by its hash: 0xe40c292c % 7 is 5,
    // hence "other/5".
    EXPECT_EQ(art.kinn("a")->key, "other/" + QString::number(0xe40c292c % 7));
    EXPECT_TRUE(art.kinn("cursor"));
    // A tool with a known runtime doesn't fall back to the others, whether the runtime is missing
    // from the art, as here, or has an empty list, as codex has.
    EXPECT_FALSE(art.kinn("cursor-agent"));
    EXPECT_FALSE(art.kinn("codex"));
}

TEST(LocalLook, FallsBackToTheFirstOfTheOthers)
{
    EXPECT_EQ(LocalLook::all().mid(0, 3), (QStringList{"claude_code/0", "claude_code/1", "codex/0"}));
    for (const char* id :
         {"codex/99", "codex", "codex/-1", "codex/x", "codex/1/1", "nobody/0", "", "codex/ 1", "codex/1 "})
        EXPECT_EQ(LocalLook::kinn(id)->key, "other/0") << id;
    // Empty parts, a plus sign and leading zeros are let through, and the key stays as it was
    // given. Two different keys can therefore mean the same person.
    for (const char* id : {"/codex/1", "codex//1", "codex/+1", "codex/01"}) {
        EXPECT_EQ(LocalLook::kinn(id)->key, id);
        EXPECT_EQ(LocalLook::kinn(id)->kinn, LocalLook::kinn("codex/1")->kinn);
    }
}

TEST(KinnTile, HoldsThePlaceOfAMissingPersonAndShowsItsBackgroundAloneForOneWithoutRows)
{
    const auto people = [](const Sprite& standing) {
        KinnArt::Kinn kinn;
        kinn.down = {standing};
        return QList{kinn};
    };
    KinnArt art;
    // Codex has a person without rows, and the person of "other" has a single row of dots, which
    // paints nothing. Both must leave the bare background, whereas missing art or a runtime
    // without people gives the placeholder.
    art.runtimes = {{"codex", people({})}, {"other", people({"..."})}};
    const auto middle = [](const std::optional<KinnArt>& from, const QString& tool) {
        KinnTile tile(tool, 38, from);
        return tile.grab().toImage().pixelColor(19, 19);
    };
    const QColor background = middle(art, "grok"); // a person of no colour
    EXPECT_EQ(middle(art, "codex"), background);
    const QColor placeholder = middle(std::nullopt, "codex");
    EXPECT_NE(placeholder, background);
    EXPECT_EQ(middle(art, "gemini"), placeholder) << "a tool whose runtime has nobody";
}

TEST(TownArt, KeepsTheHomesThatFitFromVillageToCapital)
{
    // Only the first row counts for the width, so this home is kept in spite of its second row of
    // 40. The home 37 wide, the one 35 rows high and the empty one are dropped. Each home gives
    // its first picture, and the hamlet gives none.
    const Sprite wideBelow{"a", QString(40, u'a')};
    TownArt art;
    art.settlements["capital"].homes = {{Sprite{"c"}, Sprite{"second"}}, {Sprite(35, "a")}, {}};
    art.settlements["village"].homes = {{Sprite{QString(37, u'a')}}, {wideBelow}};
    art.settlements["hamlet"].homes = {{Sprite{"h"}}};
    EXPECT_EQ(art.projectHomes(), (QList<Sprite>{wideBelow, Sprite{"c"}}));
}

TEST(PixelArt, RendersRaggedRowsOnce)
{
    const Sprite rows{"e\u0301x", "aaa"};
    const SpriteColors colors{{"a", 0x11223344}, {"e\u0301", 0xFF0000}};
    const QImage image = PixelArt::image(rows, colors, "ragged");
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(image.pixel(1, 0) | image.pixel(2, 0), 0);
    // The top byte of a colour is ignored: 0x11223344 is painted opaque.
    EXPECT_EQ(image.pixel(2, 1), 0xFF223344);
    // The image is cached by its name and rows but not by its colours, so a caller needs another
    // name for each set of colours. The single ink below does give an image of its own.
    EXPECT_EQ(PixelArt::image(rows, {}, "ragged").cacheKey(), image.cacheKey());

    const QImage mono = PixelArt::image(rows, colors, "ragged", 0x00FF00);
    EXPECT_EQ(mono.pixel(0, 0), 0xFF00FF00);
    EXPECT_EQ(mono.pixel(1, 0), 0);
    EXPECT_TRUE(PixelArt::image({"", ""}, colors, "ragged").isNull());
}

TEST(PixelArt, TemplateInksAllButDots)
{
    const QImage image = PixelArt::templateImage({" .x"}, 2);
    ASSERT_EQ(image.size(), QSize(6, 2));
    // The space and the x are both inked, at 2 pixels a cell; the bitwise and is opaque only if
    // both pixels are.
    EXPECT_EQ(image.pixel(1, 1) & image.pixel(4, 0), 0xFF000000);
    EXPECT_EQ(image.pixel(2, 0), 0);
}

TEST(PixelArt, ShrunkPicturesKeepHardEdges)
{
    // Eight stripes go into five pixels, so smooth scaling would blend red and blue into a third
    // colour.
    const QImage stripes = PixelArt::image({"rbrbrbrb"}, {{"r", 0xFF0000}, {"b", 0x0000FF}}, "stripes");
    QImage image(5, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PixelArt::paint(painter, stripes, {0, 0, 5, 1});
    painter.end();
    for (int x = 0; x < image.width(); ++x)
        EXPECT_THAT(image.pixel(x, 0), testing::AnyOf(0xFFFF0000, 0xFF0000FF)) << x;
}

TEST(PixelArt, GlyphsLieOnWholeDevicePixels)
{
    QImage image(10, 4, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // At a pixel ratio of 2, a cell of 1.5 points takes 3 device pixels, and the left edge at 0.3
    // points, or 0.6 pixels, moves to pixel 1. The cells then cover pixels 1 to 3, 4 to 6 and 7 to
    // 9, and the x in the middle isn't inked.
    PixelArt::paintGlyph(painter, {"#x#"}, 1.5, {0.3, 0, 4.5, 1.5}, Qt::black);

    QString alphas;
    // Full and empty pixels add one digit each; a half-covered one would add a fraction and break
    // the string.
    for (int x = 0; x < image.width(); ++x)
        alphas += QString::number(qAlpha(image.pixel(x, 2)) / 255.0);
    EXPECT_EQ(alphas, "0111000111");
}

} // namespace
} // namespace lumvane::test
