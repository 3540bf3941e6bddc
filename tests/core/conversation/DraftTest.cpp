/*
 * Checks the text that goes into a message draft, whether added, dictated, quoted or noted on a
 * page, and how a typed address becomes a URL or is refused.
 */
#include "core/conversation/Draft.h"

#include "core/conversation/BrowserAddress.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(Draft, AddsDictatesAndQuotes)
{
    // A blank addition leaves the draft untouched, down to its trailing spaces.
    EXPECT_EQ(Draft::adding(" \n", "kept  "), "kept  ");
    EXPECT_EQ(Draft::adding(" new\n", ""), "new\n\n");
    EXPECT_EQ(Draft::adding("new", " old\n\n\n"), "old\n\nnew\n\n");
    EXPECT_EQ(Draft::dictated("b", "a"), "a b");
    EXPECT_EQ(Draft::dictated("b", "a\n"), "a\nb");
    EXPECT_EQ(Draft::dictated("b ", ""), "b ");
    // Every line break separates by itself, CR LF too.
    EXPECT_EQ(Draft::quote("\none\r\n  two\n \nthree\u2028four\n"), "> one\n>\n>   two\n>\n> three\n> four");
    EXPECT_EQ(Draft::quote(" "), ">");
}

TEST(Draft, APageCannotTypeIntoTheTerminalThroughANote)
{
    // Control characters must not survive, since an escape sequence could end a paste and have the
    // rest read as keystrokes. Line breaks in the quoted text become blanks, while those in the
    // user's own note stay.
    EXPECT_EQ(Draft::annotation(" Make it\nred ", "http://a/\x03", "button\u009B#go", "Buy \x1B[201~\rrm\v-rf \x7F ~",
                                "/s.png"),
              "Make it\nred\n- Page: http://a/\n- Element: button#go (\"Buy [201~ rm -rf ~\")\n- Screenshot: /s.png");
    // A page address is cut to 500 characters plus an ellipsis. Blank element text and a missing
    // screenshot leave no trace.
    EXPECT_EQ(Draft::annotation("", QString(800, u'p'), "div", " \n", {}),
              QString("\n- Page: " + QString(500, u'p') + "…\n- Element: div"));
}

TEST(BrowserAddress, FavoursLocalServers)
{
    // A bare number is a port on this machine. Loopback names and addresses get http, anything
    // else https, even a private address such as 192.168.1.5.
    const std::pair<QString, QString> cases[] = {
        {" 3000 ", "http://localhost:3000"},
        {":+080", "http://localhost:80"},
        {"LocalHost:8080/a?b", "http://localhost:8080/a?b"},
        {"app.localhost", "http://app.localhost"},
        {"127.0.0.1:1", "http://127.0.0.1:1"},
        {"[::1]:5173", "http://[::1]:5173"},
        {"192.168.1.5", "https://192.168.1.5"},
        {"example.com/x", "https://example.com/x"},
        {"HTTPS://example.com", "https://example.com"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(BrowserAddress::url(typed), QUrl(expected)) << typed;
    // Ports must lie within 1 to 65535, a lone word is no host, and schemes other than http and
    // https are refused.
    for (const QString typed : {"", "0", "-1", "70000", "99999999999999999999", "word", "a b.com", "ftp://a.com",
                                "http://", "file:///etc/passwd", "javascript:alert(1.5)"})
        EXPECT_EQ(BrowserAddress::url(typed), std::nullopt) << typed;
}

} // namespace
} // namespace lumvane::test
