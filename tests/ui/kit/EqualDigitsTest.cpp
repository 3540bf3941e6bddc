/*
 * Checks that, with equal digits on, two strings of one length that differ only in their digits
 * lay out equally wide, and that the widths EqualDigits computes agree with the width a Text asks
 * for.
 */
#include "ui/kit/EqualDigits.h"
#include "support/Test.h"
#include "ui/kit/Kit.h"

namespace lumvane::test {
namespace {

// The system face draws a 1 much narrower than an 8, so without the cells these would differ by pixels.
TEST(EqualDigits, NumbersOfOneLengthTakeOneWidthInEveryStyle)
{
    const QList<std::pair<QString, QString>> numbers{
        {"1 of 11", "8 of 80"}, {"CPU 11%", "CPU 48%"}, {"1.1 GB", "9.8 GB"}};
    for (const TextStyle& style : {TextStyle::caption, TextStyle::detail, TextStyle{20, Theme::ink, QFont::DemiBold}}) {
        for (const auto& [narrow, wide] : numbers) {
            Text ones(narrow, style);
            Text eights(wide, style);
            ones.equalDigits();
            eights.equalDigits();
            EXPECT_EQ(ones.sizeHint().width(), eights.sizeHint().width()) << narrow.toStdString() << style.size;
            EXPECT_NEAR(EqualDigits::advance(narrow, style.font()), EqualDigits::advance(wide, style.font()), 0.1);
            // The size hint is in whole pixels while the advance is fractional, so the two may
            // differ by up to one.
            EXPECT_LE(std::abs(EqualDigits::advance(narrow, style.font()) - ones.sizeHint().width()), 1.0)
                << "the marker column measures what the text lays out";
        }
    }
}

TEST(EqualDigits, LeavesTextWithoutDigitsAsItIs)
{
    const QFont font = TextStyle::detail.font();
    // With no digit in the text there are no formats, and the advance equals the font's own.
    EXPECT_TRUE(EqualDigits::formats("Measuring…", font).isEmpty());
    EXPECT_DOUBLE_EQ(EqualDigits::advance("Measuring…", font), QFontMetricsF(font).horizontalAdvance("Measuring…"));
}

} // namespace
} // namespace lumvane::test
