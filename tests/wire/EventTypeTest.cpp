/*
 * Checks that event types and their words convert both ways, and that near misses in case, spacing
 * or punctuation give no type.
 */
#include "wire/EventType.h"

#include <gtest/gtest.h>

namespace lumvane::test {
namespace {

TEST(EventType, IsReadBackFromItsWordAndNoOtherWordNamesOne)
{
    // Covers every type only while keep is the last enumerator.
    for (int each = 0; each <= int(EventType::keep); ++each) {
        const auto type = EventType(each);
        EXPECT_EQ(eventType(word(type)), type) << word(type);
    }
    EXPECT_EQ(word(EventType::created), "created");
    EXPECT_EQ(word(EventType::keep), "keep");
    for (const char* other : {"", "other", "Created", "created ", "keep,"})
        EXPECT_EQ(eventType(other), std::nullopt) << other;
}

} // namespace
} // namespace lumvane::test
