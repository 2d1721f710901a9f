// The parameter block has the same layout from C as from C++: twelve pointers in order.
#include <gtest/gtest.h>
#include <qsetup.h>

#include <cstddef>

extern "C" {
std::size_t standaloneValueOffsetSeenFromC(void);
std::size_t setupParametersSizeSeenFromC(void);
}

namespace {

TEST(QsetupHeader, TheParameterBlockIsTwelvePointersInOrderFromCAndCpp) {
    EXPECT_EQ(setupParametersSizeSeenFromC(), 12 * sizeof(char*));
    EXPECT_EQ(standaloneValueOffsetSeenFromC(), 11 * sizeof(char*));
    EXPECT_EQ(sizeof(SetupParameters), setupParametersSizeSeenFromC());
    EXPECT_EQ(offsetof(SetupParameters, standaloneValue), standaloneValueOffsetSeenFromC());
    EXPECT_EQ(offsetof(SetupParameters, profileName), 5 * sizeof(char*));
}

}  // namespace
