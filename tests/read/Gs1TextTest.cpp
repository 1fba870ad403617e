/*
 * Checks two functions. Gs1HumanReadable turns a GS1 element string into its bracketed "(AI)value"
 * form, or gives nothing when the string cannot be taken apart. Gs1AiLength tells how many digits
 * the AI at the start of a string takes. Each kCases entry runs as its own named test.
 */
#include "Gs1Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The literals in kCases are split after each \x1d escape, because a hex escape would otherwise
// take in the digits that follow it.
struct Case {
    const char* name;
    std::string message;
    // Empty where the message must be refused.
    std::optional<std::string> readable;
};

// Fixed-length values need no separator; variable ones end at one or at the end.
const Case kCases[] = {
    {"gtin_date_batch", "010950600013435217201231" "10ABC123", "(01)09506000134352(17)201231(10)ABC123"},
    {"variable_then_fixed", "10ABC\x1d" "17201231", "(10)ABC(17)201231"},
    {"separator_after_fixed", "0109506000134352\x1d" "21XYZ", "(01)09506000134352(21)XYZ"},
    {"leading_fnc1_repeated", "\x1d" "0109506000134352", "(01)09506000134352"},
    {"sscc", "00123456789012345675", "(00)123456789012345675"},
    {"weight_four_digit_ai", "3103001250", "(3103)001250"},
    {"three_digit_ai", "4213300", "(421)3300"},
    {"four_digit_ai_8200", "8200http://example.com", "(8200)http://example.com"},
    {"internal_90", "90ANYTHING goes", "(90)ANYTHING goes"},
    {"gtin_cut_short", "01095060001343", std::nullopt},
    {"fixed_value_not_digits", "01ABCDEFGHIJKLMN", std::nullopt},
    {"unknown_ai", "2612345", std::nullopt},
    {"not_digits", "Hello", std::nullopt},
    {"empty_value", "10\x1d" "17201231", std::nullopt},
    {"empty", "", std::nullopt},
    {"only_separators", "\x1d\x1d", std::nullopt},
};

class Gs1Text : public testing::TestWithParam<Case> {};

TEST_P(Gs1Text, GivesTheBracketedFormOrNone)
{
    EXPECT_EQ(dorvane::Gs1HumanReadable(GetParam().message), GetParam().readable);
}

// Each generated test is named after its case's name field, so those names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Messages, Gs1Text, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Gs1AiLength, FollowsTheFirstTwoDigits)
{
    // The length follows the first two digits: 01 gives 2, 24 gives 3, 70 gives 4.
    EXPECT_EQ(dorvane::Gs1AiLength("01"), 2);
    EXPECT_EQ(dorvane::Gs1AiLength("2401"), 3);
    EXPECT_EQ(dorvane::Gs1AiLength("7003"), 4);
    EXPECT_EQ(dorvane::Gs1AiLength("700"), 0);     // a four-digit AI cut short
    // A string too short for its AI, or one not starting with two digits, gives 0.
    EXPECT_EQ(dorvane::Gs1AiLength("x1"), 0);
    EXPECT_EQ(dorvane::Gs1AiLength("5"), 0);
}

}  // namespace
