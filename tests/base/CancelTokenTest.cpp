/*
 * Checks that a token joined from two others is cancelled with either of them, but only while its
 * context object lives.
 */
#include "base/CancelToken.h"

#include "support/Test.h"

#include <QObject>

namespace lumvane::test {
namespace {

TEST(CancelToken, EitherIsCancelledWithEachOfTwoWhileItsContextLives)
{
    for (const int cancelled : {0, 1}) {
        const CancelToken tokens[2];
        QObject context;
        const CancelToken joint = CancelToken::either(tokens[0], tokens[1], &context);
        EXPECT_FALSE(joint.cancelled());
        tokens[cancelled].cancel();
        EXPECT_TRUE(joint.cancelled()) << cancelled;
    }

    const CancelToken one;
    const CancelToken other;
    auto context = std::make_unique<QObject>();
    const CancelToken joint = CancelToken::either(one, other, context.get());
    context.reset();
    one.cancel();
    EXPECT_FALSE(joint.cancelled());
    // The temporary context lives until the end of this expression. One is already cancelled, so
    // the joint token must be so from the start.
    EXPECT_TRUE(CancelToken::either(one, other, std::make_unique<QObject>().get()).cancelled());
}

} // namespace
} // namespace lumvane::test
