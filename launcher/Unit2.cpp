#include "Unit2.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "action_rows.h"

namespace launcher {
namespace {

using toolkit::ModalResult;

const toolkit::FormSpec form2_spec{
    .name = "Form2",
    .caption = "Настройка геймпада",
    .client_width = 240,
    .client_height = 343,
    .placement = toolkit::Placement::main_form_center,
    .icon_picture = L"GAMEPAD",
};

// The pad is polled this often while the dialog is shown.
constexpr unsigned capture_interval_ms = 100;

// Neither button is the default (Enter) or cancel (Escape) button: their modal results close
// the dialog. The picture is listed before the labels of its group, so that they are painted
// over it and its lists cover it: the gamepad is the group's backdrop.
constexpr auto form2_controls = toolkit::layout::rows(
    std::array{
        main_action_group(0),
        extra_action_group(1),
        toolkit::layout::image("Image1", "sGroupBox1", {51, 33, 128, 128}),
    },
    action_rows(),
    std::array{
        toolkit::layout::button("sButton1", "OK", {41, 311, 75, 25}, 2, ModalResult::ok),
        toolkit::layout::button("sButton2", "Отмена", {123, 311, 75, 25}, 3, ModalResult::cancel),
    });
static_assert(toolkit::layout::well_formed(form2_controls));

template <class T>
consteval toolkit::Row<T> row(std::string_view name) {
    return toolkit::layout::row_of<T>(form2_controls, name);
}

}  // namespace

TForm2::TForm2(Context& context)
    : SettingsDialog(context, form2_spec, form2_controls, dialog_button_rows(form2_controls)),
      ActionLists(*this, action_list_rows(form2_controls)),
      sGroupBox1(control_at(row<toolkit::GroupBox>("sGroupBox1"))),
      sGroupBox2(control_at(row<toolkit::GroupBox>("sGroupBox2"))),
      Image1(control_at(row<toolkit::Image>("Image1"))),
      // Stopped until an opening has read the file.
      Timer1(add_timer(capture_interval_ms)),
      lists_{&sComboBox1, &sComboBox2, &sComboBox3, &sComboBox4, &sComboBox5,
             &sComboBox6, &sComboBox7, &sComboBox8, &sComboBox9} {
    on_hide = [this] { FormHide(); };
    for (toolkit::ComboBox* list : lists_) list->on_change = [this] { sComboBox1Change(); };
    Timer1.on_timer = [this] { Timer1Timer(); };
}

toolkit::ComboBox& TForm2::list_of(int position) const {
    return *lists_.at(static_cast<std::size_t>(position));
}

toolkit::ComboBox* TForm2::active_list() const {
    const auto found = std::ranges::find(lists_, active_control());
    return found == lists_.end() ? nullptr : *found;
}

void TForm2::FormCreate() {
    Image1.set_picture(icon_picture());
    for (toolkit::ComboBox* list : lists_) {
        for (const std::string_view item : gamepad::button_items) list->add_item(item);
        list->set_item_index(0);
    }
}

gamepad::SelectionSink TForm2::sink() {
    return [this](int position, int selection) { list_of(position).set_item_index(selection); };
}

void TForm2::after_reading() {
    Timer1.set_enabled(true);
    set_active_control(sComboBox1);
}

void TForm2::FormHide() {
    Timer1.set_enabled(false);
}

gamepad::Mapping TForm2::values() {
    gamepad::Mapping mapping{};
    for (int position = 0; position < gamepad::position_count; ++position)
        mapping[static_cast<std::size_t>(position)] = list_of(position).item_index();
    return mapping;
}

void TForm2::sComboBox1Change() {
    select_next();
}

void TForm2::Timer1Timer() {
    toolkit::ComboBox* list = active_list();
    if (!list) return;
    platform::JoystickInfo& joystick = context_.state.joystick;
    // The result is not examined: the button word is taken as the poll leaves it.
    context_.services.joystick.poll(arguments().pad, joystick);
    if (const auto button = gamepad::captured_button(joystick.buttons))
        list->set_item_index(*button);
    if (joystick.buttons != 0) sComboBox1Change();
}

}  // namespace launcher
