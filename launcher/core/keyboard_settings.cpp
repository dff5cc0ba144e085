#include "core/keyboard_settings.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/key_list.h"

namespace launcher::keyboard {

namespace {

// Between an entry's name and its value, as the dialog writes it and finds the value.
constexpr std::string_view separator = " = ";

// The lines of the shipped file that hold no binding. They contain no "=" and no "[" after
// line 1, so that no INI reader takes them for an entry or a section.
constexpr std::array<std::pair<long, std::string_view>, 4> shipped_frame = {{
    {0, "; Keyboard bindings: DirectInput key codes, 0 for no key. Keep each entry on its line."},
    {1, "[KEYS]"},
    {2, "; Directions"},
    {7, "; Pause, attacks, switch, taunt, then the chords A+B, B+C and A+B+C"},
}};
// The shipped file ends with the last binding's line.
constexpr long shipped_line_count = [] {
    int last = 0;
    for (const auto& binding : bindings) last = std::max(last, binding.line);
    return last + 1;
}();
static_assert(
    [] {
        for (const auto& binding : bindings)
            for (const auto& [line, text] : shipped_frame)
                if (binding.line == line) return false;
        return true;
    }(),
    "a binding's line holds a comment or the header of the shipped file");

// Skips `count` UTF-8 characters, so that a line of Cyrillic letters loses letters, not bytes.
std::string_view drop_characters(std::string_view text, int count) {
    std::size_t at = 0;
    for (int dropped = 0; dropped < count && at < text.size(); ++dropped) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text.substr(at);
}

// The entry name, the separator and the code string.
std::string entry_line(const kit::KeyBinding& binding, std::string_view code) {
    std::string line(binding.entry);
    line += separator;
    line += code;
    return line;
}

// The code string of the key the unpatched game tests for `binding`.
std::string_view game_code_string(const kit::KeyBinding& binding) {
    return key_list.at(static_cast<std::size_t>(key_row_of_code(binding.game_code).value())).code;
}

}  // namespace

std::string_view value_of_line(std::string_view line) {
    const auto at = line.find(separator);
    if (at == std::string_view::npos) return drop_characters(line, 2);
    return line.substr(at + separator.size());
}

void read_selections(const LineList& lines, const SelectionSink& select) {
    for (int row = 0; row < binding_count; ++row) {
        const auto& binding = bindings[static_cast<std::size_t>(row)];
        select(row, find_key_row(value_of_line(lines.at(binding.line))));
    }
}

LineList shipped_file() {
    std::vector<std::string> lines(shipped_line_count);
    for (const auto& [line, text] : shipped_frame) lines[static_cast<std::size_t>(line)] = text;
    for (const auto& binding : bindings)
        lines[static_cast<std::size_t>(binding.line)] =
            entry_line(binding, game_code_string(binding));
    LineList file;
    for (auto& line : lines) file.add(std::move(line));
    return file;
}

LineList lines_to_write(const LineList& read, bool file_found, const Selections& selections) {
    LineList result = file_found ? read : shipped_file();
    for (std::size_t row = 0; row < bindings.size(); ++row) {
        const auto& binding = bindings[row];
        const auto& selection = selections[row];
        if (!selection) {
            // The line stays as it stands, which still needs the line to be there: a short
            // file must stop OK here as a replacement would.
            static_cast<void>(result.at(binding.line));
            continue;
        }
        const auto& key = key_list.at(static_cast<std::size_t>(*selection));
        result.replace(binding.line, entry_line(binding, key.code));
    }
    return result;
}

OpeningReport BindingsFile::open(const SettingsFolder& folder, const Arguments&,
                                 const SelectionSink& select) {
    lines_.clear();
    const std::string path = folder.directory + std::string(bindings_file_name);
    // A file that exists but cannot be read still counts as found, so that OK stops on the
    // empty lines instead of putting the shipped file in its place.
    file_found_ = file_exists(path);
    if (!file_found_) return missing_file_message;
    lines_.load_from_file(path, folder.ansi);
    read_selections(lines_, select);
    return {};
}

void BindingsFile::confirm(const SettingsFolder& folder, const Arguments&,
                           const Selections& selections, platform::ProgramStarter& starter) const {
    lines_to_write(lines_, file_found_, selections)
        .save_to_file(folder.directory + std::string(bindings_file_name), folder.ansi);
    starter.start(folder.directory + std::string(patcher_file_name), folder.directory);
}

}  // namespace launcher::keyboard
