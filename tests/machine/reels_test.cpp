#include <gtest/gtest.h>

#include "machine/reels.h"

TEST(Reels, Placeholder) { EXPECT_EQ(reelWeight(5), 20); }
