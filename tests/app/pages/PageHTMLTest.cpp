/*
 * Checks the document that PageHTML::make builds from markup or from a file: the policy comes
 * before the content, and a file shows only if it is a regular one of UTF-8 text below the size
 * limit. The last test has PathSwap exchange a page for a link while make reads it over and over,
 * and fails if the link's target ever shows.
 */
#include "app/pages/PageHTML.h"

#include "base/Paths.h"
#include "support/PathSwap.h"
#include "support/Test.h"

#include <QFile>

#include <filesystem>
#include <sys/stat.h>

namespace lumvane::test {
namespace {

using Kind = PageHTML::Source::Kind;

const PageHTML::Origins origins{{"https://a.test", "https://b.test"}, "https://styles.test", "https://fonts.test"};

TEST(PageHTML, PutsItsPolicyBeforeAnythingThatTheAgentWrote)
{
    // The %1 has to come out as it went in: filling a template with QString::arg in the wrong
    // order would take it for a placeholder.
    const QString document = PageHTML::make({Kind::widget, "<b>%1</b>"}, false, origins);
    EXPECT_THAT(document.toStdString(),
                testing::StartsWith(
                    R"(<!doctype html><meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content=")"
                    "default-src 'none'; script-src 'unsafe-inline' 'unsafe-eval' blob: https://a.test https://b.test; "
                    "style-src 'unsafe-inline' https://a.test https://b.test https://styles.test; "
                    "font-src data: https://a.test https://b.test https://fonts.test; img-src data: blob:; "
                    "media-src data: blob:; connect-src https://a.test https://b.test; worker-src blob:; "
                    "form-action 'none'\">"));
    EXPECT_TRUE(document.endsWith(R"(</style><body><div id="lumvane-root"><b>%1</b></div>)"));
}

TEST(PageHTML, ShowsOnlyRegularFilesOfTextBelowEightMegabytes)
{
    const QString pipe = inHome("pipe.html");
    // Opening a pipe for reading blocks until a writer comes, and none does here, so a plain open
    // in make would hang the test.
    ASSERT_EQ(::mkfifo(qPrintable(pipe), 0600), 0);
    // What can't be shown, for whatever reason, is told in one sentence.
    const auto shown = [](const QString& path) {
        const QString document = PageHTML::make({Kind::file, path}, false, origins);
        return !document.endsWith("</style><body>This page is too large to show here.");
    };
    // The limit itself is out: 7,999,999 bytes show, 8,000,000 don't.
    EXPECT_TRUE(shown(writeInHome("fits.html", QByteArray(7'999'999, 'a'))));
    EXPECT_FALSE(shown(writeInHome("large.html", QByteArray(8'000'000, 'a'))));
    // A lone 0xE9 isn't valid UTF-8, so this small file is refused for its encoding.
    EXPECT_FALSE(shown(writeInHome("latin.html", "caf\xE9")));
    EXPECT_FALSE(shown(pipe));
    EXPECT_FALSE(shown("/nowhere.html"));
}

// Another program may put a link in the page's place, or in its folder's, between the look at it and its reading.
TEST(PageHTML, ShowsNothingThatALinkPutInThePagesPlaceLeadsTo)
{
    const QString secret = writeInHome("secret", "the key of the user");
    const QString page = Paths::resolved(writeInHome("site/report.html", "<p>The report"));
    const PathSwap swap(
        page,
        [](const QString& at) {
            QFile file(at);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<p>The report");
        },
        [&](const QString& at) { std::filesystem::create_symlink(secret.toStdString(), at.toStdString()); });
    int shown = 0;
    // Goes on until both counts are full: 3000 reads with 2000 swaps aren't enough.
    for (int read = 0; read < 3000 || swap.swaps() < 3000; ++read) {
        const QString document = PageHTML::make({Kind::file, page}, false, origins);
        ASSERT_FALSE(document.contains("the key of the user")) << "after " << read << " reads";
        shown += document.contains("The report");
    }
    // Refusing every read would pass the loop too, so some reads must have found the report.
    EXPECT_GT(shown, 0);
}

} // namespace
} // namespace lumvane::test
