/*
 * Tests how key selections are read from the bindings file and written back. There are 13
 * bindings, each with its own file line (3 to 6 and 8 to 16), one list and a game code.
 * read_selections walks the bindings in that order, takes each line's value through value_of_line
 * and reports the key row or none. It throws a list-index error naming the first line past the
 * end, after reporting the bindings before it. lines_to_write rewrites only the binding lines, or
 * starts from the shipped layout when opening found no file. BindingsFile ties these to a settings
 * folder: open reads, and confirm writes the file and then starts the program through the starter.
 */
#include "core/keyboard_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/key_list.h"
#include "core_test.h"
#include "kit/atomic_file.h"
#include "kit_test.h"
#include "recording_starter.h"

namespace {

using launcher::LineList;
using launcher::keyboard::bindings;
using launcher::keyboard::BindingsFile;
using launcher::keyboard::Selection;
using launcher::keyboard::Selections;

using Lines = std::vector<std::string>;

// These are binding indices in the order of bindings, so they index both Selections and the order
// in which read_selections reports.
constexpr int up = 0, down = 1, left = 2, right = 3, start = 4, a = 5, b = 6, c = 7, touch = 8,
              appeal = 9, ab = 10, bc = 11, abc = 12;

// This is a linear search by display name. An unknown name records a test failure and returns -1
// instead of throwing, so the rest of the test still runs.
int row_of(std::string_view display_name) {
    for (std::size_t row = 0; row < launcher::key_list.size(); ++row)
        if (launcher::key_list[row].display_name == display_name) return static_cast<int>(row);
    ADD_FAILURE() << "no key " << display_name;
    return -1;
}

using core_test::list_of;

// What the opening passes on, in order.
std::vector<std::pair<int, Selection>> read_all(const LineList& lines) {
    std::vector<std::pair<int, Selection>> read;
    launcher::keyboard::read_selections(
        lines, [&](int binding, Selection selection) { read.emplace_back(binding, selection); });
    return read;
}

// Any binding not named stays empty, as value-initialised in Selections{}, which means no
// selection for that list.
Selections select(std::initializer_list<std::pair<int, std::string_view>> chosen) {
    Selections selections{};
    for (const auto& [binding, key] : chosen)
        selections[static_cast<std::size_t>(binding)] = row_of(key);
    return selections;
}

Selections select_all(std::string_view key) {
    Selections selections{};
    selections.fill(row_of(key));
    return selections;
}

// The message carries the index of the missing line. For example, a file of 5 lines fails with
// "(5)".
void expect_index_error(const std::function<void()>& action, long line) {
    EXPECT_THROW_MSG(action(), launcher::Error,
                     "List index out of bounds (" + std::to_string(line) + ")");
}

TEST(KeyboardBindings, ReadAndWriteLines3To6And8To16AndEveryListOnce) {
    std::vector<long> lines;
    std::vector<int> combo_boxes;
    for (const auto& binding : bindings) {
        lines.push_back(binding.line);
        combo_boxes.push_back(binding.list);
        // Each binding's game code must itself be a key in the table.
        EXPECT_TRUE(launcher::key_row_of_code(binding.game_code)) << binding.entry;
    }
    EXPECT_EQ(lines, (std::vector<long>{3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    std::ranges::sort(combo_boxes);
    // The lists are sorted first because list numbers need not follow line order. Each of 1 to 13
    // must appear exactly once.
    EXPECT_EQ(combo_boxes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

// When " = " is present, value_of_line keeps everything after its first occurrence, including
// trailing spaces and any later separator. Without it, the first two characters are dropped, so
// "KeyUp=0xC8" gives "yUp=0xC8" and a line under three characters gives "".
TEST(ValueOfLine, TakesTextAfterFirstSeparatorElseDropsTwoCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"KeyUp = 0xC8", "0xC8"},
        {"KeyUp = 0xC8  ", "0xC8  "},
        {"KeyUp = 0x2A = 0x2B", "0x2A = 0x2B"},
        {"KeyUp = ", ""},
        {" = 0x01", "0x01"},
        {"KeyUp=0xC8", "yUp=0xC8"},
        {"KeyUp =0xC8", "yUp =0xC8"},
        {"ЖЖ0xB8", "0xB8"},
        {"abc", "c"},
        {"ab", ""},
        {"a", ""},
        {"", ""},
    };
    for (const auto& [line, value] : cases)
        EXPECT_EQ(launcher::keyboard::value_of_line(line), value) << line;
}

TEST(KeyboardOpening, SelectsEachListFromItsLineIgnoringTheEntryName) {
    struct Case {
        int binding;
        std::string line;
        Selection expected;
    };
    const Case cases[] = {
        {up, "KeyDown = 0xc8", row_of("UP")},  // whatever entry stands on line 3
        {down, "KeyDown = 0X1E", row_of("A")},
        {left, "KeyLeft = 0", 0},
        {right, "KeyRight = 200", {}},
        {start, "KeyStart=0x11", {}},
        {a, "0x0x1E", row_of("A")},  // no separator: the line less two characters
        {b, "KeyB = 0xC8 ", {}},
        {c, "KeyC = 0x0C8", {}},
        {touch, "KeyTouch = C8", {}},
        {appeal, "KeyAppeal =  0x2A", {}},
        {ab, "KeyAB = 0x2A = 0x2B", {}},
        {bc, "ЖЖ0xB8", row_of("RMENU")},
        {abc, "KeyABC = 0xDF", row_of("SLEEP")},
    };
    Lines lines = {"[KEYS]", "", "", "", "", "", "", "KeyUp = 0x01"};
    lines.resize(17);
    for (const auto& each : cases)
        lines[static_cast<std::size_t>(bindings[static_cast<std::size_t>(each.binding)].line)] =
            each.line;

    // Bindings are reported in line order, which matches the order of cases, so read[i] pairs with
    // cases[i].
    const auto read = read_all(list_of(lines));

    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(read[i].first, cases[i].binding);
        EXPECT_EQ(read[i].second, cases[i].expected);
    }
}

TEST(KeyboardOpening, ShortFileStopsAtFirstMissingLineAfterPassingEarlierRows) {
    const struct {
        long line_count;
        std::size_t rows_passed;
        long missing_line;
    } cases[] = {{0, 0, 3}, {5, 2, 5}, {7, 4, 8}, {8, 4, 8}, {16, 12, 16}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.line_count);
        const LineList lines =
            list_of(Lines(static_cast<std::size_t>(each.line_count), "X = 0x01"));
        std::size_t passed = 0;
        expect_index_error(
            [&] {
                launcher::keyboard::read_selections(lines, [&](int binding, Selection selection) {
                    EXPECT_EQ(binding, static_cast<int>(passed));
                    // Every line holds "X = 0x01", which is row 1.
                    EXPECT_EQ(selection, 1);
                    ++passed;
                });
            },
            each.missing_line);
        EXPECT_EQ(passed, each.rows_passed);
    }
}

const Lines read_file = {
    "; head",          "[KEYS]",           "; two",
    "KeyDown = 0xD0",  "KeyDown = 0xD0",   "KeyLeft = 0xCB",
    "KeyRight = 200",  "; seven",          "KeyStart = 0x11",
    "KeyA = 0x2C",     "KeyB = 0x2D",      "KeyC = 0x2E",
    "KeyTouch = 0x1F", "KeyAppeal = 0x2A", "KeyAB = 0",
    "KeyBC = 0",       "KeyABC = 0",       "KeyUnknown1 = 0x10",
    "; tail",
};

TEST(KeyboardOk, RewritesBindingLinesFromSelectionsAndKeepsTheRest) {
    const struct {
        const char* name;
        Selections selections;
        Lines expected;
    } cases[] = {
        {"nothing selected keeps every line", Selections{}, read_file},
        {"selected keys, not set, the same key twice, a list left without selection",
         select({{up, "UP"}, {down, "Не задано"}, {left, "UP"}, {abc, "SLEEP"}}),
         {"; head", "[KEYS]", "; two", "KeyUp = 0xC8", "KeyDown = 0", "KeyLeft = 0xC8",
          "KeyRight = 200", "; seven", "KeyStart = 0x11", "KeyA = 0x2C", "KeyB = 0x2D",
          "KeyC = 0x2E", "KeyTouch = 0x1F", "KeyAppeal = 0x2A", "KeyAB = 0", "KeyBC = 0",
          "KeyABC = 0xDF", "KeyUnknown1 = 0x10", "; tail"}},
        {"every list not set",
         select_all("Не задано"),
         {"; head", "[KEYS]", "; two", "KeyUp = 0", "KeyDown = 0", "KeyLeft = 0", "KeyRight = 0",
          "; seven", "KeyStart = 0", "KeyA = 0", "KeyB = 0", "KeyC = 0", "KeyTouch = 0",
          "KeyAppeal = 0", "KeyAB = 0", "KeyBC = 0", "KeyABC = 0", "KeyUnknown1 = 0x10", "; tail"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(
            launcher::keyboard::lines_to_write(list_of(read_file), true, each.selections).lines(),
            each.expected);
    }
}

TEST(KeyboardOk, FileOfExactly17LinesKeepsItsLength) {
    const Lines seventeen(read_file.begin(), read_file.begin() + 17);
    const auto written =
        launcher::keyboard::lines_to_write(list_of(seventeen), true, select_all("A")).lines();
    ASSERT_EQ(written.size(), 17u);
    EXPECT_EQ(written[16], "KeyABC = 0x1E");
}

TEST(KeyboardOk, ShortFileRaisesAtFirstMissingLineWithOrWithoutSelection) {
    for (const Selections& selections : {Selections{}, select_all("UP")}) {
        for (const auto& [line_count, missing_line] :
             std::map<std::size_t, long>{{0, 3}, {7, 8}, {12, 12}, {16, 16}}) {
            SCOPED_TRACE(line_count);
            const LineList short_file = list_of(
                Lines(read_file.begin(), read_file.begin() + static_cast<long>(line_count)));
            expect_index_error(
                [&] { launcher::keyboard::lines_to_write(short_file, true, selections); },
                missing_line);
        }
    }
}

// When no file was found, the content of the passed list does not matter and the shipped layout is
// used. Empty lists keep the shipped lines, and each chosen key overwrites its binding's line.
TEST(KeyboardOk, WithoutFileWritesShippedLayoutWithGameKeysForEmptyLists) {
    const LineList left_by_opening = list_of(Lines(16));
    const auto shipped = launcher::keyboard::shipped_file().lines();

    EXPECT_EQ(launcher::keyboard::lines_to_write(left_by_opening, false, Selections{}).lines(),
              shipped);

    auto expected = shipped;
    expected[3] = "KeyUp = 0";
    expected[9] = "KeyA = 0x1E";
    expected[15] = "KeyBC = 0xC8";
    EXPECT_EQ(launcher::keyboard::lines_to_write(left_by_opening, false,
                                                 select({{up, "Не задано"}, {a, "A"}, {bc, "UP"}}))
                  .lines(),
              expected);
}

using kit_test::read_bytes;

// The file is read from the source tree, not from the build output.
const std::filesystem::path shipped_path =
    std::filesystem::path(KIT_SOURCE_DIR) / "dist" / "ostrel.ini";

// The kit ships dist/ostrel.ini byte for byte, so the file is kept in the sources; a change of
// the key bindings shows here until the file holds what the bindings give.
TEST(ShippedBindingsFile, IsTheLayoutTheLauncherWritesInAsciiWithCrLf) {
    // Every byte must be below 0x80, so the file is plain ASCII.
    const std::string bytes = read_bytes(shipped_path);
    ASSERT_FALSE(bytes.empty()) << shipped_path;
    for (const char byte : bytes) EXPECT_LT(static_cast<unsigned char>(byte), 0x80u);

    std::string expected;
    const LineList shipped = launcher::keyboard::shipped_file();
    // Every line, including the last, ends in CR LF.
    for (const auto& line : shipped.lines()) expected += line + "\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST(ShippedBindingsFile, HasKeysSectionBeforeEntriesAndNoOtherSection) {
    const auto lines = launcher::keyboard::shipped_file().lines();
    ASSERT_GE(lines.size(), 17u);
    long header = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "[KEYS]")
            header = static_cast<long>(i);
        else
            EXPECT_FALSE(lines[i].starts_with('[')) << i;
    }
    EXPECT_GE(header, 0);
    EXPECT_LT(header, 3);
}

TEST(ShippedBindingsFile, ReadsAsTheGameOwnKeys) {
    LineList file;
    // The file is decoded with code page 1251, the same code page the folder fixture below passes
    // to the launcher.
    file.load_from_file(kit_test::path_to_utf8(shipped_path), launcher::code_page_1251());
    // The last three bindings ship unset.
    const std::pair<int, std::string_view> game_keys[] = {
        {up, "UP"},         {down, "DOWN"},     {left, "LEFT"},    {right, "RIGHT"},
        {start, "W"},       {a, "Z"},           {b, "X"},          {c, "C"},
        {touch, "S"},       {appeal, "LSHIFT"}, {ab, "Не задано"}, {bc, "Не задано"},
        {abc, "Не задано"},
    };
    std::vector<std::pair<int, Selection>> expected;
    for (const auto& [binding, key] : game_keys) expected.emplace_back(binding, row_of(key));
    EXPECT_EQ(read_all(file), expected);
}

// A fresh folder per test, removed afterwards.
class KeyboardSettingsFolder : public ::testing::Test {
  protected:
    // The file sits directly in the temporary folder, at the path the starter also watches.
    std::filesystem::path ini() const { return folder_ / "ostrel.ini"; }
    void write_ini(const Lines& lines) const {
        ASSERT_FALSE(kit_test::replace_file_atomically(ini(), kit_test::crlf_text(lines)));
    }

    // The program path is later checked as directory_ followed directly by the file name, so
    // directory_ carries its trailing separator.
    launcher::SettingsFolder folder() const { return {directory_, ansi_}; }

    kit_test::TempFolder folder_{"kit-keyboard-"};
    // This is initialised from folder_, which is declared first. Members initialise in declaration
    // order.
    std::string directory_ = folder_.directory();
    // confirm writes the shipped layout after an open that found no file, so one object must serve
    // both calls.
    BindingsFile file_;
    const launcher::CodePage& ansi_ = launcher::code_page_1251();
    // Records each start with what ostrel.ini held then.
    kit_test::RecordingStarter starter_{folder_ / "ostrel.ini"};
};

using launcher::keyboard::missing_file_message;

TEST_F(KeyboardSettingsFolder, OpenSelectsFromFileAndOkWritesItThenStartsOstrel) {
    write_ini(read_file);
    std::vector<std::pair<int, Selection>> read;
    ASSERT_EQ(file_.open(
                  folder(), {},
                  [&](int binding, Selection selection) { read.emplace_back(binding, selection); }),
              std::nullopt);
    // One entry per binding in binding order, so the binding constants index read directly.
    ASSERT_EQ(read.size(), 13u);
    EXPECT_EQ(read[up].second, row_of("DOWN"));
    EXPECT_EQ(read[right].second, std::nullopt);

    // Only the up list is selected, so every other line must come back byte for byte.
    file_.confirm(folder(), {}, select({{up, "UP"}}), starter_);

    Lines expected = read_file;
    expected[3] = "KeyUp = 0xC8";
    std::string expected_bytes;
    for (const auto& line : expected) expected_bytes += line + "\r\n";
    EXPECT_EQ(read_bytes(ini()), expected_bytes);
    ASSERT_EQ(starter_.starts.size(), 1u);
    EXPECT_EQ(starter_.starts[0].program, directory_ + "ostrel.exe");
    EXPECT_EQ(starter_.starts[0].working_directory, directory_);
    EXPECT_EQ(starter_.starts[0].watched_at_start, expected_bytes);
}

// Opening once with the file and once without shows that the second open replaces what the first
// one found.
TEST_F(KeyboardSettingsFolder, OpeningWithoutFileReadsNothingAndOkWritesShippedLayout) {
    write_ini(read_file);
    ASSERT_EQ(file_.open(folder(), {}, [](int, Selection) {}), std::nullopt);
    std::filesystem::remove(ini());

    bool passed = false;
    // A missing file is reported through the returned message, not by throwing, and no list
    // receives a value.
    EXPECT_EQ(file_.open(folder(), {}, [&](int, Selection) { passed = true; }),
              missing_file_message);
    EXPECT_FALSE(passed);

    file_.confirm(folder(), {}, select({{a, "A"}}), starter_);
    auto expected = launcher::keyboard::shipped_file();
    expected.replace(9, "KeyA = 0x1E");
    EXPECT_EQ(read_bytes(ini()), expected.to_bytes(ansi_));
    EXPECT_EQ(starter_.starts.size(), 1u);
}

TEST_F(KeyboardSettingsFolder, ShortFileOpensPartlyAndOkWritesAndStartsNothing) {
    const Lines ten(read_file.begin(), read_file.begin() + 10);
    write_ini(ten);
    const std::string before = read_bytes(ini());
    int passed = 0;
    expect_index_error([&] { file_.open(folder(), {}, [&](int, Selection) { ++passed; }); }, 10);
    EXPECT_EQ(passed, 6);

    expect_index_error([&] { file_.confirm(folder(), {}, select_all("UP"), starter_); }, 10);
    // A failed confirm leaves the file's bytes as they were and starts nothing.
    EXPECT_EQ(read_bytes(ini()), before);
    EXPECT_TRUE(starter_.starts.empty());
}

// A directory at the file's path opens as missing, but confirm then throws instead of writing the
// shipped layout, and the directory is left in place.
TEST_F(KeyboardSettingsFolder, FolderNamedLikeTheFileCountsAsMissingAndOkStartsNothing) {
    std::filesystem::create_directory(ini());
    EXPECT_EQ(file_.open(folder(), {}, [](int, Selection) {}), missing_file_message);

    EXPECT_THROW(file_.confirm(folder(), {}, Selections{}, starter_), launcher::Error);
    EXPECT_TRUE(starter_.starts.empty());
    EXPECT_TRUE(std::filesystem::is_directory(ini()));
}

}  // namespace
