/*
 * Builds the keyboard settings dialog from a fixed table that adds an image, two buttons and the
 * third group box's lists to the shared action rows. It moves key choices between its thirteen
 * lists and keyboard selections. The ActionLists base binds lists 1 to 9 and the class binds 10 to
 * 13, while combo_boxes_ holds all thirteen in list-number order. Before each reading the lists
 * are filled once from key_list; sink writes a selection into the list of a binding and values
 * reads the lists back, with an empty selection standing for no selected item.
 */
#include "Unit3.h"

#include <string>
#include <vector>

#include "action_rows.h"
#include "core/key_list.h"

namespace launcher {
namespace {

using toolkit::ModalResult;

constexpr toolkit::FormSpec form3_spec{
    .name = "Form3",
    .caption = "Настройка клавиатуры",
    .client_width = 425,
    .client_height = 313,
    .placement = toolkit::Placement::main_form_center,
    .icon_picture = L"KEYBOARD",
    .active_control = "sButton1",
};

// Neither button is the default (Enter) or cancel (Escape) button: their modal results close
// the dialog.
constexpr auto form3_controls = toolkit::layout::rows(
    std::array{
        toolkit::layout::image("Image1", {}, {265, 8, 128, 128}),
        toolkit::layout::button("sButton1", "OK", {249, 273, 75, 25}, 0, ModalResult::ok),
        toolkit::layout::button("sButton2", "Отмена", {330, 273, 75, 25}, 1, ModalResult::cancel),
        main_action_group(2),
        extra_action_group(3),
        list_group_box(3, {238, 129, 178, 138}, 4),
    },
    action_rows(), list_rows<3>());
static_assert(toolkit::layout::well_formed(form3_controls));
// sButton1, focused first, must be a Button row inside the table.
static_assert(toolkit::layout::row_of<toolkit::Button>(form3_controls, form3_spec.active_control)
                  .index < form3_controls.size());

template <class T>
consteval toolkit::Row<T> row(std::string_view name) {
    return toolkit::layout::row_of<T>(form3_controls, name);
}

// sComboBox1 to sComboBox13, in the order of their numbers.
std::array<toolkit::ComboBox*, keyboard::binding_count> combo_boxes_of(const toolkit::Form& form) {
    // Looks up all binding_count lists, not only the nine action ones, while compiling.
    constexpr auto rows = action_list_rows<keyboard::binding_count>(form3_controls);
    std::array<toolkit::ComboBox*, keyboard::binding_count> lists{};
    for (std::size_t list = 0; list < lists.size(); ++list)
        lists[list] = &form.control_at(rows[list]);
    return lists;
}

}  // namespace

TForm3::TForm3(Context& context)
    : SettingsDialog(context, form3_spec, form3_controls, dialog_button_rows(form3_controls)),
      ActionLists(*this, action_list_rows(form3_controls)),
      Image1(control_at(row<toolkit::Image>("Image1"))),
      sComboBox10(control_at(row<toolkit::ComboBox>("sComboBox10"))),
      sComboBox11(control_at(row<toolkit::ComboBox>("sComboBox11"))),
      sComboBox12(control_at(row<toolkit::ComboBox>("sComboBox12"))),
      sComboBox13(control_at(row<toolkit::ComboBox>("sComboBox13"))),
      combo_boxes_(combo_boxes_of(*this)) {}

toolkit::ComboBox& TForm3::combo_box_of(int binding) const {
    // A binding's row names its list number, counted from 1: a row whose list is 12 gives
    // combo_boxes_[11], that is sComboBox12.
    const int number = keyboard::bindings.at(static_cast<std::size_t>(binding)).list;
    return *combo_boxes_.at(static_cast<std::size_t>(number - 1));
}

void TForm3::FormCreate() {
    Image1.set_picture(icon_picture());
}

void TForm3::before_reading() {
    // The items are added once per run; the lists keep them, and their selections, between
    // openings.
    if (sComboBox1.count() == 0) {
        // Only sComboBox1 is filled from key_list; the other twelve copy its items in order, so
        // every list has the same items at the same indices.
        for (const KeyRow& key : key_list) sComboBox1.add_item(key.display_name);
        for (std::size_t list = 1; list < combo_boxes_.size(); ++list)
            for (int item = 0; item < sComboBox1.count(); ++item)
                combo_boxes_[list]->add_item(sComboBox1.item(item));
    }
}

keyboard::SelectionSink TForm3::sink() {
    return [this](int binding, keyboard::Selection selection) {
        // An empty selection sets index -1, which values turns back into an empty selection.
        combo_box_of(binding).set_item_index(selection.value_or(-1));
    };
}

keyboard::Selections TForm3::values() {
    keyboard::Selections selections;
    for (int binding = 0; binding < keyboard::binding_count; ++binding) {
        const int index = combo_box_of(binding).item_index();
        selections[static_cast<std::size_t>(binding)] =
            index < 0 ? keyboard::Selection{} : keyboard::Selection{index};
    }
    return selections;
}

}  // namespace launcher
