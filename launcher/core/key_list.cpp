/*
 * Maps between rows of the key table and DirectInput codes in their string form. find_key_row
 * scans the table from row 0 and returns the index of the first row whose code string matches, and
 * that index is also the item index in the dialog's drop-down lists. key_row_of_code builds the
 * same "0x" and two upper-case hex digits form from a numeric code and passes it to that scan, so
 * a code and its string lead to the same row.
 */
#include "core/key_list.h"

#include <algorithm>

#include "kit/text.h"

namespace launcher {

// One row a line; rows 1 to 83 carry the codes 0x01 to 0x53, so there the code is the row.
// clang-format off
const std::array<KeyRow, key_row_count> key_list = {{
    {"Не задано", "0"},
    {"ESCAPE", "0x01"},
    {"1", "0x02"},
    {"2", "0x03"},
    {"3", "0x04"},
    {"4", "0x05"},
    {"5", "0x06"},
    {"6", "0x07"},
    {"7", "0x08"},
    {"8", "0x09"},
    {"9", "0x0A"},
    {"0", "0x0B"},
    {"MINUS", "0x0C"},
    {"EQUALS", "0x0D"},
    {"BACK", "0x0E"},
    {"TAB", "0x0F"},
    {"Q", "0x10"},
    {"W", "0x11"},
    {"E", "0x12"},
    {"R", "0x13"},
    {"T", "0x14"},
    {"Y", "0x15"},
    {"U", "0x16"},
    {"I", "0x17"},
    {"O", "0x18"},
    {"P", "0x19"},
    {"LBRACKET", "0x1A"},
    {"RBRACKET", "0x1B"},
    {"RETURN", "0x1C"},
    {"LCONTROL", "0x1D"},
    {"A", "0x1E"},
    {"S", "0x1F"},
    {"D", "0x20"},
    {"F", "0x21"},
    {"G", "0x22"},
    {"H", "0x23"},
    {"J", "0x24"},
    {"K", "0x25"},
    {"L", "0x26"},
    {"SEMICOLON", "0x27"},
    {"APOSTROPHE", "0x28"},
    {"GRAVE", "0x29"},
    {"LSHIFT", "0x2A"},
    {"BACKSLASH", "0x2B"},
    {"Z", "0x2C"},
    {"X", "0x2D"},
    {"C", "0x2E"},
    {"V", "0x2F"},
    {"B", "0x30"},
    {"N", "0x31"},
    {"M", "0x32"},
    {"COMMA", "0x33"},
    {"PERIOD", "0x34"},
    {"SLASH", "0x35"},
    {"RSHIFT", "0x36"},
    {"MULTIPLY", "0x37"},
    {"LMENU", "0x38"},
    {"SPACE", "0x39"},
    {"CAPITAL", "0x3A"},
    {"F1", "0x3B"},
    {"F2", "0x3C"},
    {"F3", "0x3D"},
    {"F4", "0x3E"},
    {"F5", "0x3F"},
    {"F6", "0x40"},
    {"F7", "0x41"},
    {"F8", "0x42"},
    {"F9", "0x43"},
    {"F10", "0x44"},
    {"NUMLOCK", "0x45"},
    {"SCROLL", "0x46"},
    {"NUMPAD7", "0x47"},
    {"NUMPAD8", "0x48"},
    {"NUMPAD9", "0x49"},
    {"SUBTRACT", "0x4A"},
    {"NUMPAD4", "0x4B"},
    {"NUMPAD5", "0x4C"},
    {"NUMPAD6", "0x4D"},
    {"ADD", "0x4E"},
    {"NUMPAD1", "0x4F"},
    {"NUMPAD2", "0x50"},
    {"NUMPAD3", "0x51"},
    {"NUMPAD0", "0x52"},
    {"DECIMAL", "0x53"},
    {"F11", "0x57"},
    {"F12", "0x58"},
    {"F13", "0x64"},
    {"F14", "0x65"},
    {"F15", "0x66"},
    {"KANA", "0x70"},
    {"CONVERT", "0x79"},
    {"NOCONVERT", "0x7B"},
    {"YEN", "0x7D"},
    {"NUMPADEQUALS", "0x8D"},
    {"CIRCUMFLEX", "0x90"},
    {"AT", "0x91"},
    {"COLON", "0x92"},
    {"UNDERLINE", "0x93"},
    {"KANJI", "0x94"},
    {"STOP", "0x95"},
    {"AX", "0x96"},
    {"UNLABELED", "0x97"},
    {"NUMPADENTER", "0x9C"},
    {"RCONTROL", "0x9D"},
    {"NUMPADCOMMA", "0xB3"},
    {"DIVIDE", "0xB5"},
    {"SYSRQ", "0xB7"},
    {"RMENU", "0xB8"},
    {"PAUSE", "0xC5"},
    {"HOME", "0xC7"},
    {"UP", "0xC8"},
    {"PRIOR", "0xC9"},
    {"LEFT", "0xCB"},
    {"RIGHT", "0xCD"},
    {"END", "0xCF"},
    {"DOWN", "0xD0"},
    {"NEXT", "0xD1"},
    {"INSERT", "0xD2"},
    {"DELETE", "0xD3"},
    {"LWIN", "0xDB"},
    {"RWIN", "0xDC"},
    {"APPS", "0xDD"},
    {"POWER", "0xDE"},
    {"SLEEP", "0xDF"},
}};
// clang-format on

// The code strings hold only digits, 'x' and 'A' to 'F', letters on which every locale's case
// folding agrees with ASCII's, so comparing with ASCII folding finds the same rows as the
// locale-aware comparison would. A byte outside ASCII never matches.
std::optional<int> find_key_row(std::string_view value) {
    // The rows are searched one by one in row order, and the first row that matches is returned.
    const auto found = std::ranges::find_if(key_list, [value](const KeyRow& row) {
        return kit::text::equal_ignoring_ascii_case(row.code, value);
    });
    if (found == key_list.end()) return std::nullopt;
    // The offset from the table's start is the row number. For example, a match on "0x1d" lands on
    // row 29, LCONTROL.
    return static_cast<int>(found - key_list.begin());
}

std::optional<int> key_row_of_code(std::uint8_t code) {
    // Row 0's code string is "0", not "0x00", so the built string would not find it; code 0 is
    // answered here.
    if (code == 0) return 0;
    constexpr std::string_view digits = "0123456789ABCDEF";
    // The high nibble comes first, then the low nibble, both in upper case: 0x1D gives '1' and
    // 'D', so "0x1D". The array holds no terminating null, so the view is built with its size of
    // four characters.
    const char code_string[] = {'0', 'x', digits[code >> 4], digits[code & 0xF]};
    // A code the table does not hold, such as 0x54, returns nothing.
    return find_key_row(std::string_view(code_string, sizeof code_string));
}

}  // namespace launcher
