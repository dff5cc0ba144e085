/*
 * Builds the status lines shown for the game's settings files, reading game.ini and Input1.ini or
 * Input2.ini through the launcher's own readers. Those readers report each value through a
 * callback. read_display gathers the values into optionals and composes the screen line from
 * whichever arrived, then adds any fault with the window size that stays in effect. read_pad seeds
 * the button numbers from the launcher's default lines before the file can override them.
 * held_actions then turns a button bitmask into one held flag per position, using those numbers.
 */
#include "settings_view.h"

#include <exception>

#include "core/display_settings.h"

namespace game {
namespace {

std::string size_words(int item) {
    const auto size = launcher::display::split_size_item(
        launcher::display::size_items[static_cast<std::size_t>(item)]);
    return size.width + " x " + size.height;
}

}  // namespace

DisplayView read_display(const std::string& directory, const launcher::CodePage& ansi) {
    DisplayView view;
    // Each stays empty unless the reader reports that choice, so an unreadable file leaves its
    // part out of the line.
    std::optional<bool> windowed;
    std::optional<int> size_item;
    std::optional<bool> no_scaling;
    const launcher::display::ChoiceSink sink{
        [&](bool value) { windowed = value; },
        [&](int value) { size_item = value; },
        [&](bool value) { no_scaling = value; },
    };
    std::string fault;
    const bool found =
        launcher::file_exists(directory + std::string(launcher::display::settings_file_name));
    launcher::display::SettingsFile file;
    try {
        file.open({directory, ansi}, {}, sink);
        // Absence found before opening is still reported when open returns normally; a thrown
        // error overwrites this message instead.
        if (!found) fault = "game.ini не найден";
    } catch (const std::exception& error) {
        fault = std::string("game.ini: ") + error.what();
    }

    std::string line;
    if (windowed) line = *windowed ? "В окне" : "Во весь экран";
    if (size_item) {
        // A negative item is a size outside the list: it takes no width or height and is reported
        // only when no earlier fault is set.
        if (*size_item < 0) {
            if (fault.empty()) fault = "game.ini: такого размера нет в списке";
        } else {
            line += ", " + size_words(*size_item);
            // Only a windowed choice sets the view's size; full screen keeps it and names the
            // default_width x default_height window used instead.
            if (*windowed) {
                const auto size = launcher::display::split_size_item(
                    launcher::display::size_items[static_cast<std::size_t>(*size_item)]);
                view.width = std::stoi(size.width);
                view.height = std::stoi(size.height);
            } else {
                line += " (здесь в окне " + std::to_string(default_width) + " x " +
                        std::to_string(default_height) + ")";
            }
        }
    }
    if (no_scaling) line += *no_scaling ? ", не масштабировать" : ", масштабировать";
    // The fault goes last, followed by the window size the view finally holds.
    if (!fault.empty()) {
        if (!line.empty()) line += "; ";
        line +=
            fault + ": окно " + std::to_string(view.width) + " x " + std::to_string(view.height);
    }
    view.line = "Экран: " + line;
    return view;
}

PadView read_pad(const std::string& directory, int pad, const launcher::CodePage& ansi) {
    // Pad 0 reads Input1.ini; any other value reads Input2.ini.
    const std::string name = pad == 0 ? "Input1.ini" : "Input2.ini";
    const std::string path = directory + name;
    PadView view;
    const bool found = launcher::file_exists(path);
    // The launcher's defaults stand until the file says otherwise.
    const launcher::gamepad::SelectionSink select = [&](int position, int selection) {
        // A negative selection is stored as 0, which held_actions reads as no button.
        view.buttons[static_cast<std::size_t>(position)] = selection < 0 ? 0 : selection;
    };
    launcher::LineList defaults;
    defaults.add(std::string(launcher::gamepad::default_device_line));
    defaults.add(std::string(launcher::gamepad::default_mapping_line));
    // The defaults go through the same sink first, so any position the file leaves out keeps its
    // default button.
    launcher::gamepad::read_mapping(defaults, select);
    launcher::gamepad::PadFile file;
    try {
        file.open({directory, ansi}, {.pad = static_cast<unsigned>(pad), .file_name = name},
                  select);
        view.line = found ? name : name + " не найден, кнопки по умолчанию";
    } catch (const std::exception& error) {
        view.line = name + ": " + error.what();
    }
    return view;
}

std::array<bool, launcher::gamepad::position_count> held_actions(const PadView& pad,
                                                                 std::uint32_t buttons) {
    std::array<bool, launcher::gamepad::position_count> held{};
    for (std::size_t i = 0; i < held.size(); ++i) {
        const int button = pad.buttons[i];
        // Button numbers are 1-based bit positions: button 3 tests bit 2, so buttons = 0b100 holds
        // every position mapped to 3.
        held[i] = button > 0 && ((buttons >> (button - 1)) & 1u) != 0;
    }
    return held;
}

}  // namespace game
