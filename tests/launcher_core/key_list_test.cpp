/*
 * Checks the launcher's key table and the lookups over it. key_list holds 124 rows. Row 0 is the
 * unset entry with code "0". Every later row has "0x" and two upper-case hex digits, in strictly
 * ascending order and equal to its row up to row 83. find_key_row maps a code string back to its
 * row and forgives only letter case. key_row_of_code maps a raw byte to its row.
 */
#include "core/key_list.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace std::string_view_literals;

using launcher::find_key_row;
using launcher::key_list;

// Parses the hex digits after the two-character prefix, so "0x1A" gives 26. If from_chars reads no
// digit, code keeps its starting -1.
int code_of(std::string_view code_string) {
    int code = -1;
    std::from_chars(code_string.data() + 2, code_string.data() + code_string.size(), code, 16);
    return code;
}

// Lower-case digits fail here, so a table code such as "0x1a" is rejected even though code_of
// would still parse it.
bool is_two_upper_hex_digits(std::string_view digits) {
    return digits.size() == 2 && digits.find_first_not_of("0123456789ABCDEF") == digits.npos;
}

TEST(KeyList, LandmarkRows) {
    struct Landmark {
        int row;
        std::string_view name;
        std::string_view code;
    };
    const Landmark landmarks[] = {
        {0, "Не задано", "0"},   {1, "ESCAPE", "0x01"},  {26, "LBRACKET", "0x1A"},
        {83, "DECIMAL", "0x53"}, {84, "F11", "0x57"},    {94, "CIRCUMFLEX", "0x90"},
        {110, "UP", "0xC8"},     {123, "SLEEP", "0xDF"},
    };
    // This is an ASSERT so that a short table stops the test before the indexed reads below go
    // past its end.
    ASSERT_EQ(key_list.size(), 124u);
    for (const auto& landmark : landmarks) {
        SCOPED_TRACE(landmark.row);
        EXPECT_EQ(key_list[static_cast<std::size_t>(landmark.row)].display_name, landmark.name);
        EXPECT_EQ(key_list[static_cast<std::size_t>(landmark.row)].code, landmark.code);
    }
}

TEST(KeyList, KeyCodesAreTwoUpperHexDigitsStrictlyAscendingAndNamesUnique) {
    int previous = 0;
    std::set<std::string_view> names;
    // Row 0 is skipped because its code "0" has no prefix. Since previous starts at 0, row 1's
    // code must be above zero.
    for (std::size_t row = 1; row < key_list.size(); ++row) {
        const auto& key = key_list[row];
        SCOPED_TRACE(key.display_name);
        ASSERT_TRUE(key.code.starts_with("0x"));
        ASSERT_TRUE(is_two_upper_hex_digits(key.code.substr(2)));
        const int code = code_of(key.code);
        EXPECT_GT(code, previous);
        // Rows 1 to 83 have no gaps, so each code equals its row. From row 84 on the codes jump
        // (0x57 at row 84), and only ascending order is checked.
        if (row <= 83) {
            EXPECT_EQ(code, static_cast<int>(row));
        }
        previous = code;
        // set::insert returns false in .second when the name was already seen, which catches a
        // duplicate display name.
        EXPECT_TRUE(names.insert(key.display_name).second);
    }
}

TEST(FindKeyRow, IgnoresLetterCaseOnly) {
    // Only the case of the prefix and the digits may differ from the table. Padding, a leading
    // zero, a missing prefix, a trailing NUL, a display name and a code with no row (0x56) all
    // give no row. "0x00" also fails because row 0 stores "0".
    const std::pair<std::string_view, std::optional<int>> cases[] = {
        {"0xc8", 110}, {"0XC8", 110},     {"0X1E", 30}, {"0x1e", 30},     {"0", 0},
        {"0xDF", 123}, {"200", {}},       {"C8", {}},   {"0x0C8", {}},    {"0xC8 ", {}},
        {" 0xC8", {}}, {"", {}},          {"0x", {}},   {"0x00", {}},     {"00", {}},
        {"0x56", {}},  {"Не задано", {}}, {"UP", {}},   {"0xC8\0"sv, {}},
    };
    for (const auto& [value, row] : cases) {
        SCOPED_TRACE(std::string(value));
        EXPECT_EQ(find_key_row(value), row);
    }
}

TEST(FindKeyRow, FindsEveryRowByItsOwnCode) {
    for (std::size_t row = 0; row < key_list.size(); ++row)
        EXPECT_EQ(find_key_row(key_list[row].code), static_cast<int>(row));
}

TEST(KeyRowOfCode, FindsTheKeyOfADirectInputCodeAndNoneForACodeWithoutRow) {
    // The byte 0x00 reaches row 0, even though find_key_row rejects the string "0x00".
    const std::pair<std::uint8_t, std::optional<int>> cases[] = {
        {0x00, 0},   {0x01, 1},   {0x1A, 26}, {0x53, 83}, {0x57, 84},
        {0xC8, 110}, {0xDF, 123}, {0x56, {}}, {0xE3, {}}, {0xFF, {}},
    };
    for (const auto& [code, row] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_EQ(launcher::key_row_of_code(code), row);
    }
}

}  // namespace
