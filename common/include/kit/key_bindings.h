#pragma once

// The key bindings of the game's inputs, one row each: everything about a binding that the
// launcher's keyboard dialog, the key-binding file ostrel.ini and ostrel rely on. The dialog
// builds its lists and its layout from the rows, reads and writes the rows' lines, and ships
// a file made from them; ostrel checks while compiling that its key records name every entry
// with the same game code. The gamepad dialog lays out lists 1 to 9 from the same rows.

#include <array>
#include <cstdint>
#include <string_view>

namespace kit {

struct KeyBinding {
    // In section KEYS of ostrel.ini.
    std::string_view entry;
    // The line of ostrel.ini (from 0) that the keyboard dialog reads and writes as this entry.
    int line;
    // The key the unpatched game tests for this input; 0 leaves the input unbound.
    std::uint8_t game_code;

    // The launcher's drop-down list of the binding: sComboBoxN with the label sLabelN beside
    // it, in the group box sGroupBoxG (1: "Основные", 2: "Дополнительные", 3: "Направления").
    int list;
    std::string_view caption;  // of the label
    int group;
    // In the group box: the label, right-aligned, ends six pixels left of the list.
    int label_top;
    int label_width;
    int list_top;
};

// In the order in which the keyboard dialog reads and writes the lines.
// clang-format off
inline constexpr std::array<KeyBinding, 13> key_bindings{{
    // entry      line game  list caption          group label       list
    //                 code                              top   width top
    {"KeyUp",     3,   0xC8, 12,  "Вверх",         3,    78,   30,   75},
    {"KeyDown",   4,   0xD0, 13,  "Вниз",          3,    105,  23,   102},
    {"KeyLeft",   5,   0xCB, 10,  "Влево",         3,    24,   30,   21},
    {"KeyRight",  6,   0xCD, 11,  "Вправо",        3,    52,   36,   48},
    {"KeyStart",  8,   0x11, 6,   "Пауза",         1,    158,  30,   156},
    {"KeyA",      9,   0x2C, 1,   "Легкая атака",  1,    24,   69,   21},
    {"KeyB",      10,  0x2D, 2,   "Средняя атака", 1,    52,   77,   48},
    {"KeyC",      11,  0x2E, 3,   "Тяжелая атака", 1,    78,   77,   75},
    {"KeyTouch",  12,  0x1F, 4,   "Замена",        1,    105,  36,   102},
    {"KeyAppeal", 13,  0x2A, 5,   "Насмешка",      1,    132,  50,   129},
    {"KeyAB",     14,  0,    7,   "A+ B",          2,    21,   24,   17},
    {"KeyBC",     15,  0,    8,   "B+C (Захват)",  2,    47,   68,   44},
    {"KeyABC",    16,  0,    9,   "A+ B+ C",       2,    74,   42,   71},
}};
// clang-format on

// The rows hold together: each binding has a line of its own after the first three (which
// hold the section header), and lists numbered 1 to the number of bindings, one each.
constexpr bool key_bindings_hold_together() {
    for (std::size_t i = 0; i < key_bindings.size(); ++i) {
        const KeyBinding& binding = key_bindings[i];
        if (binding.entry.empty() || binding.line < 3 || binding.list < 1 ||
            binding.list > static_cast<int>(key_bindings.size()))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            const KeyBinding& other = key_bindings[j];
            if (other.entry == binding.entry || other.line == binding.line ||
                other.list == binding.list)
                return false;
        }
    }
    return true;
}
static_assert(key_bindings_hold_together());

}  // namespace kit
