// The keyboard settings dialog as a real window under a real launcher, opened from the main
// window, with its key-binding file in a fresh folder and a starter that records what ostrel.ini
// held when it was called.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/actions.h"
#include "core/key_list.h"
#include "kit/atomic_file.h"
#include "kit_test.h"
#include "launcher_fixture.h"

namespace {

namespace fs = std::filesystem;
using launcher::keyboard::binding_count;
using launcher::keyboard::bindings;
using platform::BoxKind;
using toolkit::ModalResult;

using Lines = std::vector<std::string>;

using kit_test::crlf_text;
using kit_test::host_path;
using kit_test::read_bytes;

// A file of 17 lines: the section header, comments, and `entry(binding)` at each binding's
// line.
template <class Entry>
Lines key_file(Entry entry) {
    // The eight fixed lines take indexes 0 to 7, and resize pads indexes 8 to 16 with empty
    // strings. The loop then overwrites the line each binding names, so any index no binding
    // claims keeps its header, comment or blank text. Each row.line must lie in 0 to 16 for the
    // indexing below to stay inside the vector.
    Lines lines = {"; keys", "[KEYS]", "; directions", "", "", "", "", "; the rest"};
    lines.resize(17);
    for (int binding = 0; binding < binding_count; ++binding) {
        const auto& row = bindings[static_cast<std::size_t>(binding)];
        lines[static_cast<std::size_t>(row.line)] = entry(binding);
    }
    return lines;
}

// Every entry bound to `code`.
Lines key_file_with(std::string_view code) {
    // For example, code "0x1E" gives the KeyUp binding the line "KeyUp = 0x1E". The lambda keeps
    // only the view, which key_file reads before this function returns.
    return key_file([code](int binding) {
        return std::string(bindings[static_cast<std::size_t>(binding)].entry) + " = " +
               std::string(code);
    });
}

// The main window's button that opens this dialog; DialogTest takes it as a template argument to
// open the dialog under test.
toolkit::Button& keyboard_button(launcher::TForm1& main) {
    return main.sButton2;
}

// Each test gets the launcher, a fresh folder and the dialog through DialogTest; the helpers below
// only name this dialog's file and read its lists.
class KeyboardDialogTest : public test::DialogTest<launcher::TForm3, keyboard_button> {
  protected:
    void write_ini(const Lines& lines) const { write_lines("ostrel.ini", lines); }
    fs::path ini() const { return file("ostrel.ini"); }

    // Maps a binding's index to its list. Binding 0 (Up) is sComboBox12, and the A+B binding is
    // sComboBox7, as the picks in OkRewritesOnlyTheBindingLinesThenStartsOstrel show.
    toolkit::ComboBox& list(int binding) const { return form3.combo_box_of(binding); }
    // The shown key of a binding's list; empty for no selection.
    std::string shown(int binding) const {
        const auto& combo = list(binding);
        // item_index() is -1 with no selection, so it is checked before item() is asked for that
        // index.
        return combo.item_index() < 0 ? std::string() : combo.item(combo.item_index());
    }

    // dialog_ belongs to the base class, which is built before this member, so the reference binds
    // to an already constructed dialog.
    launcher::TForm3& form3 = dialog_;
};

TEST_F(KeyboardDialogTest, WindowHasItsLayout) {
    HWND window = form3.handle();
    // The title and the client size; LauncherFrames checks the same 425 by 313 client area.
    test::expect_dialog_frame(window, L"Настройка клавиатуры", 425, 313);

    // The picture is 128 by 128, and its bounds span 265 to 393 and 8 to 136, exactly 128 each
    // way, so it is shown at its own size.
    EXPECT_EQ(form3.Image1.picture().width(), 128);
    EXPECT_EQ(form3.Image1.picture().height(), 128);
    const RECT picture = form3.Image1.bounds();
    EXPECT_EQ(picture.left, 265);
    EXPECT_EQ(picture.top, 8);
    EXPECT_EQ(picture.right, 393);
    EXPECT_EQ(picture.bottom, 136);

    // Windowed controls: where their window lies in their parent's client area. Drop-down
    // lists are checked without their height, which the system sets.
    const test::Placed placed[] = {
        {"sButton1", nullptr, L"OK", {249, 273, 324, 298}},
        {"sButton2", nullptr, L"Отмена", {330, 273, 405, 298}},
        {"sGroupBox1", nullptr, L"Основные", {8, 8, 232, 196}},
        {"sGroupBox2", nullptr, L"Дополнительные", {8, 202, 232, 305}},
        {"sGroupBox3", nullptr, L"Направления", {238, 129, 416, 267}},
        {"sComboBox1", "sGroupBox1", L"", {111, 21, 208, 0}},
        {"sComboBox2", "sGroupBox1", L"", {111, 48, 208, 0}},
        {"sComboBox3", "sGroupBox1", L"", {111, 75, 208, 0}},
        {"sComboBox4", "sGroupBox1", L"", {111, 102, 208, 0}},
        {"sComboBox5", "sGroupBox1", L"", {111, 129, 208, 0}},
        {"sComboBox6", "sGroupBox1", L"", {111, 156, 208, 0}},
        {"sComboBox7", "sGroupBox2", L"", {111, 17, 208, 0}},
        {"sComboBox8", "sGroupBox2", L"", {111, 44, 208, 0}},
        {"sComboBox9", "sGroupBox2", L"", {111, 71, 208, 0}},
        {"sComboBox10", "sGroupBox3", L"", {63, 21, 160, 0}},
        {"sComboBox11", "sGroupBox3", L"", {63, 48, 160, 0}},
        {"sComboBox12", "sGroupBox3", L"", {63, 75, 160, 0}},
        {"sComboBox13", "sGroupBox3", L"", {63, 102, 160, 0}},
    };
    // A nullptr parent marks a control placed directly on the form, and a height of 0 leaves the
    // height unchecked.
    test::expect_placed(form3, placed);

    // Labels keep their right edge beside their list, whatever their text measures.
    struct Labelled {
        // Only the right edge and the top are checked; left and width follow the caption's
        // measured text.
        const char* name;
        const char* parent;
        const char* caption;
        int right;
        int top;
    };
    const Labelled labels[] = {
        {"sLabel1", "sGroupBox1", "Легкая атака", 105, 24},
        {"sLabel2", "sGroupBox1", "Средняя атака", 105, 52},
        {"sLabel3", "sGroupBox1", "Тяжелая атака", 105, 78},
        {"sLabel4", "sGroupBox1", "Замена", 105, 105},
        {"sLabel5", "sGroupBox1", "Насмешка", 105, 132},
        {"sLabel6", "sGroupBox1", "Пауза", 105, 158},
        {"sLabel7", "sGroupBox2", "A+ B", 105, 21},
        {"sLabel8", "sGroupBox2", "B+C (Захват)", 105, 47},
        {"sLabel9", "sGroupBox2", "A+ B+ C", 105, 74},
        {"sLabel10", "sGroupBox3", "Влево", 57, 24},
        {"sLabel11", "sGroupBox3", "Вправо", 57, 52},
        {"sLabel12", "sGroupBox3", "Вверх", 57, 78},
        {"sLabel13", "sGroupBox3", "Вниз", 57, 105},
    };
    for (const auto& expected : labels) {
        SCOPED_TRACE(expected.name);
        const auto& label = form3.control(expected.name);
        ASSERT_NE(label.parent(), nullptr);
        EXPECT_EQ(label.parent()->name(), expected.parent);
        EXPECT_EQ(label.caption(), expected.caption);
        EXPECT_EQ(label.bounds().right, expected.right);
        EXPECT_EQ(label.bounds().top, expected.top);
    }

    // Each label stands beside the list of its binding, in its group box.
    for (int binding = 0; binding < binding_count; ++binding) {
        const auto& row = bindings[static_cast<std::size_t>(binding)];
        const auto& combo = list(binding);
        SCOPED_TRACE(combo.name());
        EXPECT_EQ(combo.parent()->caption(), launcher::actions::group_caption_of(row.list));
        const auto& label = form3.control("sLabel" + std::to_string(row.list));
        EXPECT_EQ(label.caption(), row.caption);
        // The low two style bits pick the combo box type; CBS_DROPDOWNLIST means a list the user
        // cannot type into.
        const LONG combo_style = GetWindowLongW(combo.handle(), GWL_STYLE);
        EXPECT_EQ(combo_style & 3, CBS_DROPDOWNLIST);
        // No sorting, so the items keep the order of key_list that ListsAreFilledOnce checks.
        EXPECT_FALSE(combo_style & CBS_SORT);
        // Before the first opening the lists are empty and unselected, because the dialog fills
        // them when it opens.
        EXPECT_EQ(combo.count(), 0);
        EXPECT_EQ(combo.item_index(), -1);
    }
}

TEST_F(KeyboardDialogTest, TabVisitsButtonsThenTheListsOfEachGroupAndWraps) {
    // Showing puts the focus on sButton1 (OK), so the Tab cycle starts after it and ends back on
    // it.
    form3.show();
    ASSERT_EQ(GetFocus(), form3.sButton1.handle());
    std::vector<const toolkit::Control*> order = {&form3.sButton2};
    for (int number = 1; number <= 13; ++number)
        order.push_back(&form3.control("sComboBox" + std::to_string(number)));
    order.push_back(&form3.sButton1);
    // Each Tab is pressed on whichever control has the focus now, so a wrong order fails at the
    // first control out of place.
    for (const auto* next : order) {
        test::press_key(GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), next->handle()) << next->name();
    }
}

TEST_F(KeyboardDialogTest, ListsAreFilledOnceAndHold124KeysAtEveryOpening) {
    write_ini(key_file_with("0x01"));
    std::vector<int> counts;
    // Runs inside each opening: it records every list's count, then posts WM_CLOSE so that
    // show_dialog's modal loop ends.
    const auto count_items = [&] {
        for (int binding = 0; binding < binding_count; ++binding)
            counts.push_back(list(binding).count());
        PostMessageW(form3.handle(), WM_CLOSE, 0, 0);
    };
    show_dialog(count_items);
    // After the first opening, every list holds key_list's display names in key_list's order.
    for (int binding = 0; binding < binding_count; ++binding) {
        const auto& combo = list(binding);
        ASSERT_EQ(combo.count(), launcher::key_row_count);
        for (int row = 0; row < launcher::key_row_count; ++row)
            ASSERT_EQ(combo.item(row),
                      launcher::key_list[static_cast<std::size_t>(row)].display_name)
                << combo.name() << " item " << row;
    }
    show_dialog(count_items);
    // The third opening has no file at all, so the counts must not depend on reading it.
    fs::remove(ini());
    show_dialog(count_items);
    // Three openings times binding_count lists, each with key_row_count items. A list filled again
    // at a later opening would show twice that count.
    EXPECT_EQ(counts, std::vector<int>(3 * binding_count, launcher::key_row_count));
}

TEST_F(KeyboardDialogTest, OpeningSelectsTheKeyOfEachLineAndOkWritesItsCodeString) {
    struct Case {
        const char* line;
        const char* shown;    // empty: no selection
        const char* written;  // the line after OK
    };
    // In the order of the bindings.
    const Case cases[binding_count] = {
        {"KeyUp = 0xc8", "UP", "KeyUp = 0xC8"},
        {"KeyDown = 0X1E", "A", "KeyDown = 0x1E"},
        {"KeyLeft = 0", "Не задано", "KeyLeft = 0"},
        {"KeyRight = 200", "", "KeyRight = 200"},
        {"KeyStart = C8", "", "KeyStart = C8"},
        {"KeyA = 0x0C8", "", "KeyA = 0x0C8"},
        {"KeyB = 0xC8 ", "", "KeyB = 0xC8 "},
        {"KeyC=0x2E", "", "KeyC=0x2E"},
        {"KeyDown = 0x1F", "S", "KeyTouch = 0x1F"},
        {"KeyAppeal = 0x2a", "LSHIFT", "KeyAppeal = 0x2A"},
        {"KeyAB = 0xDF", "SLEEP", "KeyAB = 0xDF"},
        {"KeyBC = 0x90", "CIRCUMFLEX", "KeyBC = 0x90"},
        {"", "", ""},
    };
    // Returns a copy of a binding's case; cases has exactly binding_count entries, one per
    // binding.
    const auto at = [&](int binding) { return cases[binding]; };

    // A first opening selects a key everywhere, so that "no selection" shows below.
    write_ini(key_file_with("0x02"));
    show_dialog([&] { PostMessageW(form3.handle(), WM_CLOSE, 0, 0); });
    // 0x02 shows as "1", so every list has a selection here. The cases below that expect an empty
    // key then prove that an unreadable line clears it.
    for (int binding = 0; binding < binding_count; ++binding) ASSERT_EQ(shown(binding), "1");

    // The selections made while opening must not fire on_change; the counter stays 0 only if the
    // opening sets every list without it.
    int changes = 0;
    for (int binding = 0; binding < binding_count; ++binding)
        list(binding).on_change = [&] { ++changes; };
    // Each binding's line now holds that binding's case line.
    write_ini(key_file([&](int binding) { return std::string(at(binding).line); }));
    std::vector<std::string> seen;
    const ModalResult result = show_dialog([&] {
        for (int binding = 0; binding < binding_count; ++binding) seen.push_back(shown(binding));
        press(form3.sButton1);
    });

    EXPECT_EQ(result, ModalResult::ok);
    EXPECT_EQ(changes, 0);
    // No message box: neither the unreadable codes nor the writing report anything.
    EXPECT_TRUE(fakes.boxes.shown.empty());
    // A 0x or 0X prefix with two hex digits selects a key whatever the case of the digits, so
    // "0xc8" shows UP and is written back "0xC8". "0" selects Не задано and stays "0". "200",
    // "C8", "0x0C8", a trailing blank, "KeyC=0x2E" without spaces and an empty line select nothing
    // and come back unchanged.
    for (int binding = 0; binding < binding_count; ++binding)
        EXPECT_EQ(seen[static_cast<std::size_t>(binding)], at(binding).shown)
            << "line " << at(binding).line;
    // The ninth case has KeyDown's name on KeyTouch's line. Only the line's position counts, and
    // OK writes the binding's own name, KeyTouch, with the code of the shown key.
    EXPECT_EQ(read_bytes(ini()),
              crlf_text(key_file([&](int binding) { return std::string(at(binding).written); })));
}

TEST_F(KeyboardDialogTest, OkRewritesOnlyTheBindingLinesThenStartsOstrel) {
    Lines lines = key_file_with("0x1E");
    lines[0] = ";  kept with its blanks  ";
    // An entry shaped like a binding, on a line no binding reads, is kept as it stands.
    lines[2] = "KeyUnknown1 = 0x1E";
    lines[7] = "\t; kept = as it stands";
    // Lines past index 16, including another section, lie beyond every binding line and must
    // survive the rewrite.
    lines.insert(lines.end(), {"KeyUnknown6 = 0x36", "", "[AFTER]", "last = 1"});
    write_ini(lines);

    const ModalResult result = show_dialog([&] {
        pick_next(form3.sComboBox12);  // Up: A -> S
        pick_next(form3.sComboBox7);   // A+B: A -> S
        pick_next(form3.sComboBox7);   //       S -> D
        press(form3.sButton1);
    });

    // Only index 3 (KeyUp) and index 14 (KeyAB) change. pick_next moves to the next key, so Up
    // goes from 0x1E (A) to 0x1F (S), and A+B, picked twice, goes to 0x20 (D).
    Lines expected = lines;
    expected[3] = "KeyUp = 0x1F";
    expected[14] = "KeyAB = 0x20";
    EXPECT_EQ(result, ModalResult::ok);
    EXPECT_FALSE(IsWindowVisible(form3.handle()));
    EXPECT_EQ(read_bytes(ini()), crlf_text(expected));
    // The starter records the file's bytes at the moment it is called. Equality with the rewritten
    // text proves the file is written before ostrel.exe is started from the dialog's folder.
    ASSERT_EQ(starter_.starts.size(), 1u);
    EXPECT_EQ(starter_.starts[0].program, directory() + "ostrel.exe");
    EXPECT_EQ(starter_.starts[0].working_directory, directory());
    EXPECT_EQ(starter_.starts[0].watched_at_start, crlf_text(expected));
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

TEST_F(KeyboardDialogTest, MissingFileIsReportedBeforeTheDialogOpensWithListsAsBefore) {
    // Starts true, so the check below passes only if the box saw the window hidden.
    bool visible_at_message = true;
    fakes.boxes.while_shown = [&] { visible_at_message = IsWindowVisible(form3.handle()); };
    bool opened = false;
    std::vector<int> selections;
    show_dialog([&] {
        opened = IsWindowVisible(form3.handle());
        for (int binding = 0; binding < binding_count; ++binding)
            selections.push_back(list(binding).item_index());
        PostMessageW(form3.handle(), WM_CLOSE, 0, 0);
    });

    // With no ostrel.ini in the fresh folder, the opening shows one plain box while the dialog is
    // still hidden. The dialog then opens with no list selected and creates no file.
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].title, "Зорелия");
    EXPECT_EQ(fakes.boxes.shown[0].text, "Не найдет файл настройки управления (ostrel.ini).");
    EXPECT_EQ(fakes.boxes.shown[0].kind, BoxKind::plain);
    EXPECT_FALSE(visible_at_message);
    EXPECT_TRUE(opened);
    EXPECT_EQ(selections, std::vector<int>(binding_count, -1));
    EXPECT_FALSE(fs::exists(ini()));

    // A folder of that name is no file either; the lists keep the keys chosen before.
    write_ini(key_file_with("0x1E"));
    // An opening with the file selects A (0x1E) in every list; a folder then takes the file's
    // place.
    show_dialog([&] { PostMessageW(form3.handle(), WM_CLOSE, 0, 0); });
    fs::remove(ini());
    fs::create_directory(ini());
    // Only this opening's boxes are counted below.
    fakes.boxes.shown.clear();
    std::string shown_then;
    show_dialog([&] {
        shown_then = shown(0);
        PostMessageW(form3.handle(), WM_CLOSE, 0, 0);
    });
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Не найдет файл настройки управления (ostrel.ini).");
    // The failed opening left the earlier selection in place.
    EXPECT_EQ(shown_then, "A");
}

TEST_F(KeyboardDialogTest, OkAfterAnOpeningWithoutFileWritesTheShippedFile) {
    // With no file, the opening reports it (the one box). OK then writes the shipped ostrel.ini
    // byte for byte and starts ostrel with that content already on disk.
    show_dialog([&] { press(form3.sButton1); });
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);  // the missing file
    EXPECT_EQ(read_bytes(ini()), read_bytes(host_path(SHIPPED_OSTREL_INI)));
    ASSERT_EQ(starter_.starts.size(), 1u);
    EXPECT_EQ(starter_.starts[0].watched_at_start, read_bytes(host_path(SHIPPED_OSTREL_INI)));
}

TEST_F(KeyboardDialogTest, OkWhereAFolderStandsForTheFileReportsAndStartsNothing) {
    fs::create_directory(ini());
    show_dialog([&] { press(form3.sButton1); });
    // Box 0 is the opening's missing-file message and box 1 the error from writing on OK; after it
    // nothing starts and the folder stays.
    ASSERT_EQ(fakes.boxes.shown.size(), 2u);
    EXPECT_EQ(fakes.boxes.shown[1].kind, BoxKind::error);
    EXPECT_TRUE(fakes.boxes.shown[1].text.starts_with("Cannot create file \"" + directory() +
                                                      "ostrel.ini\". "))
        << fakes.boxes.shown[1].text;
    EXPECT_TRUE(fs::is_directory(ini()));
    EXPECT_TRUE(starter_.starts.empty());
}

TEST_F(KeyboardDialogTest, ShortFileStopsAtTheMissingLineKeepingWhatWasRead) {
    // This first opening selects "1" (0x02) everywhere, which is the state the bindings that are
    // not read keep.
    write_ini(key_file_with("0x02"));
    show_dialog([&] { PostMessageW(form3.handle(), WM_CLOSE, 0, 0); });

    Lines short_file = key_file_with("0x03");
    short_file.resize(10);  // lines 0 to 9: line 10 (KeyB) is missing
    write_ini(short_file);
    std::vector<bool> visible_at_error;
    // Records the window's visibility at each box: once for the opening and once for OK.
    fakes.boxes.while_shown = [&] {
        visible_at_error.push_back(IsWindowVisible(form3.handle()) != FALSE);
    };
    std::vector<std::string> seen;
    const ModalResult result = show_dialog([&] {
        for (int binding = 0; binding < binding_count; ++binding) seen.push_back(shown(binding));
        press(form3.sButton1);
    });

    ASSERT_EQ(fakes.boxes.shown.size(), 2u);
    for (const auto& box : fakes.boxes.shown) {
        // 10 is the index of the first missing line, KeyB's, where reading stopped.
        EXPECT_EQ(box.text, "List index out of bounds (10)");
        EXPECT_EQ(box.kind, BoxKind::error);
        EXPECT_EQ(box.title, "Зорелия");
    }
    // The opening's error comes before the dialog, OK's while it is up.
    EXPECT_EQ(visible_at_error, (std::vector<bool>{false, true}));
    // Up, Down, Left, Right, Pause and KeyA were read; the others show what they did.
    const std::vector<std::string> expected = {"2", "2", "2", "2", "2", "2", "1",
                                               "1", "1", "1", "1", "1", "1"};
    // Reading goes binding by binding and stops at KeyB, so only the six bindings before it show
    // "2" (0x03).
    EXPECT_EQ(seen, expected);
    // OK stops on the same line: the dialog closes, nothing is written or started.
    EXPECT_EQ(result, ModalResult::ok);
    // The file keeps its ten lines: OK fails on the same missing line before writing anything.
    EXPECT_EQ(read_bytes(ini()), crlf_text(short_file));
    EXPECT_TRUE(starter_.starts.empty());
}

TEST_F(KeyboardDialogTest, EnterAndEscapeOnAListPressNoButton) {
    write_ini(key_file_with("0x1E"));
    ModalResult after_keys = ModalResult::none;
    show_dialog([&] {
        // With the focus on a list, Enter and Escape go to the list and press neither button, so
        // modal_result stays none.
        form3.sComboBox1.set_focus();
        test::press_key(GetFocus(), VK_RETURN);
        test::press_key(GetFocus(), VK_ESCAPE);
        after_keys = form3.modal_result();
        PostMessageW(form3.handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(after_keys, ModalResult::none);
    EXPECT_TRUE(starter_.starts.empty());
}

}  // namespace
