#include "base/Names.h"

#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(Names, AreShownOnOneLineWithTheirHiddenCharactersMarkedAndIsolated)
{
    const QString isolate(QChar(0x2068));
    const QString isolateEnd(QChar(0x2069));
    const std::pair<QString, QString> cases[] = {
        {"Ada", isolate + "Ada" + isolateEnd},
        {QStringLiteral(u"report\u202Etxt.exe"), isolate + QStringLiteral(u"report‹RLO›txt.exe") + isolateEnd},
        {QStringLiteral(u"two\nlines\u2069"), isolate + QStringLiteral(u"two‹LF›lines‹PDI›") + isolateEnd},
        {QString(300, u'a'), isolate + QString(Names::longest, u'a') + QStringLiteral(u"…") + isolateEnd},
        // One letter under a hundred thousand accents would take seconds to lay out; an accent that repeats the one
        // before it is marked.
        {'a' + QString(100'000, QChar(0x0301)),
         isolate + 'a' + QChar(0x0301) + QStringLiteral(u"‹U+0301›").repeated(14) + isolateEnd},
        {"", ""},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(Names::shown(name), shown) << name;
        // Where the desktop lays it out, as in a notification, it is only marked.
        EXPECT_EQ(Names::marked(name), shown.isEmpty() ? shown : shown.sliced(1).chopped(1)) << name;
    }
}

} // namespace
} // namespace lumvane::test
