// Random play over every window, the money of every slot checked after every
// action and in the store after every restart. Each group runs its own
// seeds, so ctest can spread them.
#include <gtest/gtest.h>

#include "ledger/session.h"
#include "support/sanitized.h"

namespace {

constexpr int kGroups = 12;
constexpr int kSequencesPerGroup = kSanitizedBuild ? 10 : 25;
constexpr int kActions = 120;

class Ledger : public ::testing::TestWithParam<int> {};

TEST_P(Ledger, EveryCoinIsAccountedFor)
{
    for (int i = 0; i < kSequencesPerGroup; ++i) {
        const std::uint64_t seed = static_cast<std::uint64_t>(GetParam() * kSequencesPerGroup + i + 1);
        LedgerSession session(seed);
        ASSERT_TRUE(session.run(kActions)) << session.failure().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Ledger, ::testing::Range(0, kGroups));

} // namespace
