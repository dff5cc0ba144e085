#pragma once

// The game's actions as the settings dialogs name them. Both the gamepad and the keyboard
// dialog show a labelled drop-down list per action: list N (sComboBoxN, with sLabelN beside
// it) in group box G (sGroupBoxG). Each list belongs to one key binding, whose row
// (kit/key_bindings.h) gives its caption, group and place. Lists 1 to 9 are the nine actions
// a pad can trigger, alike in both dialogs; the keyboard dialog shows every list.

#include <array>
#include <cstddef>
#include <string_view>

#include "kit/key_bindings.h"

namespace launcher::actions {

// Captions of sGroupBox1 to sGroupBox3.
inline constexpr std::array<std::string_view, 3> group_captions{
    "Основные",
    "Дополнительные",
    "Направления",
};

// The actions shared by both dialogs: lists 1 to 9.
inline constexpr int action_count = 9;

// Lists 1 to list_count, one per key binding.
inline constexpr int list_count = static_cast<int>(kit::key_bindings.size());

// The key binding of list `number` (1 to list_count).
constexpr const kit::KeyBinding& binding_of_list(int number) {
    for (const kit::KeyBinding& binding : kit::key_bindings)
        if (binding.list == number) return binding;
    return kit::key_bindings.at(kit::key_bindings.size());  // no such list: out of range
}

// The label caption of list `number` (1 to list_count).
constexpr std::string_view caption_of(int number) {
    return binding_of_list(number).caption;
}

// The caption of the group box that holds list `number` (1 to list_count).
constexpr std::string_view group_caption_of(int number) {
    const int group = binding_of_list(number).group;
    return group_captions.at(static_cast<std::size_t>(group - 1));
}

static_assert(action_count <= list_count);
static_assert([] {
    for (const kit::KeyBinding& binding : kit::key_bindings)
        if (binding.group < 1 || binding.group > static_cast<int>(group_captions.size()))
            return false;
    return true;
}());

}  // namespace launcher::actions
