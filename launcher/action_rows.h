#pragma once

// The labelled drop-down lists of the settings dialogs. The gamepad and the keyboard dialog
// lay out the nine game actions alike: the same group boxes, labels and lists, with the same
// captions, places and tab orders. Both take them from here; each adds its own controls.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/actions.h"
#include "kit/key_bindings.h"
#include "toolkit/form.h"
#include "toolkit/layout.h"

namespace launcher {

// The lists' own look: a near-black field (1710618) with grey text, items 13 pixels high.
inline constexpr toolkit::layout::ListLook list_look{
    .face = skin::Color{26, 26, 26},
    .text = skin::Color{128, 128, 128},
};

namespace list_names {
inline constexpr std::array<std::string_view, 3> group_boxes{"sGroupBox1", "sGroupBox2",
                                                             "sGroupBox3"};

// A stem and a number, such as "sLabel12", made while compiling.
struct Numbered {
    std::array<char, 16> text{};
    std::size_t size = 0;
};
template <std::size_t count>
constexpr std::array<Numbered, count> numbered(std::string_view stem) {
    static_assert(count < 100);
    std::array<Numbered, count> names{};
    for (std::size_t number = 1; number <= count; ++number) {
        Numbered& name = names[number - 1];
        for (const char c : stem) name.text.at(name.size++) = c;
        if (number >= 10) name.text.at(name.size++) = static_cast<char>('0' + number / 10);
        name.text.at(name.size++) = static_cast<char>('0' + number % 10);
    }
    return names;
}
inline constexpr auto labels = numbered<actions::list_count>("sLabel");
inline constexpr auto lists = numbered<actions::list_count>("sComboBox");

// sLabelN and sComboBoxN, for N from 1 to actions::list_count.
constexpr std::string_view label(int number) {
    const Numbered& name = labels.at(static_cast<std::size_t>(number - 1));
    return {name.text.data(), name.size};
}
constexpr std::string_view list(int number) {
    const Numbered& name = lists.at(static_cast<std::size_t>(number - 1));
    return {name.text.data(), name.size};
}
}  // namespace list_names

// The lists of sGroupBox1 to sGroupBox3 stand at these x in their group box.
inline constexpr std::array<int, 3> list_lefts{111, 111, 63};

// The pad's actions, lists 1 to 9, fill the first two group boxes, which both dialogs have.
static_assert([] {
    for (const kit::KeyBinding& binding : kit::key_bindings)
        if ((binding.list <= actions::action_count) != (binding.group <= 2)) return false;
    return true;
}());

// The group box `group` (1 to 3) with its caption; the first two lie where both dialogs have
// them.
constexpr toolkit::ControlSpec list_group_box(int group, toolkit::layout::Box box, int tab_order) {
    const auto at = static_cast<std::size_t>(group - 1);
    return toolkit::layout::group_box(list_names::group_boxes.at(at),
                                      actions::group_captions.at(at), box, tab_order);
}
constexpr toolkit::ControlSpec main_action_group(int tab_order) {
    return list_group_box(1, {8, 8, 224, 188}, tab_order);
}
constexpr toolkit::ControlSpec extra_action_group(int tab_order) {
    return list_group_box(2, {8, 202, 224, 103}, tab_order);
}

// The number of lists in the group box `group` (1 to 3).
constexpr std::size_t lists_in(int group) {
    return static_cast<std::size_t>(
        std::ranges::count(kit::key_bindings, group, &kit::KeyBinding::group));
}

// The labels of the lists in the group box `group`, then those lists, each in the order of
// their numbers; a list's tab order is its place among them. Caption and place come from the
// list's key binding.
template <int group>
constexpr std::array<toolkit::ControlSpec, 2 * lists_in(group)> list_rows() {
    constexpr std::size_t count = lists_in(group);
    constexpr int gap = 6;
    const std::string_view parent = list_names::group_boxes.at(group - 1);
    const int list_left = list_lefts.at(group - 1);
    std::array<toolkit::ControlSpec, 2 * count> rows{};
    std::size_t row = 0;
    for (int number = 1; number <= actions::list_count; ++number) {
        const kit::KeyBinding& binding = actions::binding_of_list(number);
        if (binding.group != group) continue;
        const int left = list_left - gap - binding.label_width;
        rows[row] = toolkit::layout::label(list_names::label(number), binding.caption, parent,
                                           {left, binding.label_top, binding.label_width, 13},
                                           toolkit::Alignment::right);
        rows[count + row] = toolkit::layout::combo_box(list_names::list(number), parent,
                                                       {list_left, binding.list_top, 97, 21},
                                                       static_cast<int>(row), list_look);
        ++row;
    }
    return rows;
}

// The nine actions' labels and lists, in the group boxes main_action_group and
// extra_action_group, which the dialog's table must hold too.
constexpr auto action_rows() {
    return toolkit::layout::rows(list_rows<1>(), list_rows<2>());
}

// The rows of sComboBox1 to sComboBox`lists` in a dialog's table, found while compiling.
template <std::size_t lists = actions::action_count, std::size_t count>
consteval std::array<toolkit::Row<toolkit::ComboBox>, lists> action_list_rows(
    const std::array<toolkit::ControlSpec, count>& table) {
    std::array<toolkit::Row<toolkit::ComboBox>, lists> found{};
    for (std::size_t list = 0; list < found.size(); ++list)
        found[list] = toolkit::layout::row_of<toolkit::ComboBox>(
            table, list_names::list(static_cast<int>(list) + 1));
    return found;
}

// The nine action lists of a dialog whose table holds action_rows(). The dialogs derive from
// it, so each has its sComboBox1 to sComboBox9.
struct ActionLists {
    ActionLists(const toolkit::Form& form,
                const std::array<toolkit::Row<toolkit::ComboBox>, actions::action_count>& rows)
        : sComboBox1(form.control_at(rows[0])),
          sComboBox2(form.control_at(rows[1])),
          sComboBox3(form.control_at(rows[2])),
          sComboBox4(form.control_at(rows[3])),
          sComboBox5(form.control_at(rows[4])),
          sComboBox6(form.control_at(rows[5])),
          sComboBox7(form.control_at(rows[6])),
          sComboBox8(form.control_at(rows[7])),
          sComboBox9(form.control_at(rows[8])) {}

    toolkit::ComboBox& sComboBox1;
    toolkit::ComboBox& sComboBox2;
    toolkit::ComboBox& sComboBox3;
    toolkit::ComboBox& sComboBox4;
    toolkit::ComboBox& sComboBox5;
    toolkit::ComboBox& sComboBox6;
    toolkit::ComboBox& sComboBox7;
    toolkit::ComboBox& sComboBox8;
    toolkit::ComboBox& sComboBox9;
};

}  // namespace launcher
