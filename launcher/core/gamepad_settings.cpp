#include "core/gamepad_settings.h"

#include <bit>

#include "core/errors.h"

namespace launcher::gamepad {

void read_mapping(const LineList& lines, const SelectionSink& select) {
    std::string_view text = lines.at(1);
    for (int position = 0; position < position_count; ++position) {
        // Only a space ends a number; without one the number is empty and does not convert.
        const auto space = text.find(' ');
        const std::string_view token =
            space == std::string_view::npos ? std::string_view{} : text.substr(0, space);
        select(position, selection_of(str_to_int(token)));
        // Drops the token and its space: for "4 1 2 ...", position 0 gets 4 and the text then
        // starts at "1".
        text.remove_prefix(token.size() + 1);
    }
}

std::string mapping_line(const Mapping& mapping) {
    std::string line;
    // A list without selection writes -1, which selection_of turns back into -1 at the next
    // opening.
    for (const int index : mapping) {
        line += std::to_string(index);
        line += ' ';
    }
    return line;
}

LineList lines_to_write(const LineList& read, const Mapping& mapping) {
    LineList result = read;
    if (result.count() == 0) {
        result.add(std::string(default_device_line));
        result.add(mapping_line(mapping));
        return result;
    }
    result.replace(1, mapping_line(mapping));
    return result;
}

std::optional<int> captured_button(std::uint32_t buttons) {
    // This is 0xFFF for twelve buttons. With buttons 1 and 3 held (0x5), std::bit_width gives 3,
    // the highest held button.
    constexpr std::uint32_t assignable = (1u << button_count) - 1;
    const std::uint32_t held = buttons & assignable;
    if (held == 0) return std::nullopt;
    return std::bit_width(held);
}

OpeningReport PadFile::open(const SettingsFolder& folder, const Arguments& arguments,
                            const SelectionSink& select) {
    lines_.clear();
    const std::string path = folder.directory + arguments.file_name;
    if (file_exists(path)) {
        lines_.load_from_file(path, folder.ansi);
    } else {
        // The defaults stay in memory; the file is written only on OK.
        lines_.add(std::string(default_device_line));
        lines_.add(std::string(default_mapping_line));
    }
    read_mapping(lines_, select);
    return {};
}

void PadFile::confirm(const SettingsFolder& folder, const Arguments& arguments,
                      const Mapping& mapping, platform::ProgramStarter&) const {
    // Builds a new list instead of changing lines_, so the lines read at opening remain the base
    // for OK.
    lines_to_write(lines_, mapping)
        .save_to_file(folder.directory + arguments.file_name, folder.ansi);
}

}  // namespace launcher::gamepad
