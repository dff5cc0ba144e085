// What every settings dialog does alike, tested on each: opened from the main window over a
// file of its own, changed by the player and left with "Отмена" or the close box.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "kit_test.h"
#include "launcher_fixture.h"

// Named, not anonymous, so that the tests' names show the dialog readably.
namespace settings_dialogs {

namespace fs = std::filesystem;
using toolkit::ModalResult;

std::string item_shown(const toolkit::ComboBox& list) {
    return list.item_index() < 0 ? std::string() : list.item(list.item_index());
}

bool checked(const toolkit::Control& control) {
    return SendMessageW(control.handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void press(const toolkit::Control& button) {
    SendMessageW(button.handle(), BM_CLICK, 0, 0);
}

// The player picks the next item of a list with the keyboard.
void pick_next(const toolkit::ComboBox& list) {
    SendMessageW(list.handle(), WM_KEYDOWN, VK_DOWN, 0);
}

// Per dialog: the main window's button that opens it, its file as the test writes it, one
// change the player makes, and what the changed controls show before and after.
struct Gamepad {
    using Form = launcher::TForm2;
    static toolkit::Button& opener(launcher::TForm1& main) { return main.sButton3; }
    static void prepare(test::FakeServices& fakes) { fakes.joystick.results[1] = 0; }
    static constexpr std::string_view file_name = "Input2.ini";
    static std::string file_bytes() { return "My pad\r\n1 2 3 4 5 6 7 8 9 \r\n"; }
    static void change(Form& form) { pick_next(form.sComboBox1); }
    static std::string shown(Form& form) { return item_shown(form.sComboBox1); }
    static constexpr std::string_view from_file = "Кнопка 1";
    static constexpr std::string_view changed = "Кнопка 2";
};

struct Keyboard {
    using Form = launcher::TForm3;
    static toolkit::Button& opener(launcher::TForm1& main) { return main.sButton2; }
    static void prepare(test::FakeServices&) {}
    static constexpr std::string_view file_name = "ostrel.ini";
    static std::string file_bytes() {
        return kit_test::read_bytes(kit_test::host_path(SHIPPED_OSTREL_INI));
    }
    // The Up list.
    static void change(Form& form) { pick_next(form.sComboBox12); }
    static std::string shown(Form& form) { return item_shown(form.sComboBox12); }
    static constexpr std::string_view from_file = "UP";
    static constexpr std::string_view changed = "PRIOR";
};

struct Display {
    using Form = launcher::TForm4;
    static toolkit::Button& opener(launcher::TForm1& main) { return main.sButton4; }
    static void prepare(test::FakeServices&) {}
    static constexpr std::string_view file_name = "game.ini";
    static std::string file_bytes() { return "0\r\n1024\r\n768\r\n0\r\n"; }
    static void change(Form& form) {
        press(form.sm2);
        pick_next(form.sComboBox1);
        press(form.mm);
    }
    static std::string shown(Form& form) {
        std::string text = checked(form.sm1) ? "В окне" : "";
        if (checked(form.sm2)) text += "Во весь экран";
        text += IsWindowEnabled(form.sComboBox1.handle()) ? ", " : ", (disabled) ";
        text += item_shown(form.sComboBox1);
        if (checked(form.mm)) text += ", Не масштабировать";
        return text;
    }
    static constexpr std::string_view from_file = "В окне, (disabled) 1024 x 768 x 32bit";
    static constexpr std::string_view changed =
        "Во весь экран, 1280 x 720 x 32bit, Не масштабировать";
};

template <class Dialog>
class SettingsDialogTest : public test::DialogTest<typename Dialog::Form, Dialog::opener> {
  protected:
    SettingsDialogTest() { Dialog::prepare(this->fakes); }
};

using Dialogs = testing::Types<Gamepad, Keyboard, Display>;
TYPED_TEST_SUITE(SettingsDialogTest, Dialogs);

// Nothing is written or started; the controls keep the changes while the dialog is hidden,
// and the next opening shows the file's values again.
TYPED_TEST(SettingsDialogTest, CancelAndCloseBoxWriteAndStartNothing) {
    using Dialog = TypeParam;
    auto& form = this->dialog_;
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Отмена", [&] { press(form.sButton2); }},
        {"close box", [&] { PostMessageW(form.handle(), WM_CLOSE, 0, 0); }},
    };
    const fs::path file = this->file(Dialog::file_name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(kit_test::replace_file_atomically(file, Dialog::file_bytes()));
        std::string at_opening;
        const ModalResult result = this->show_dialog([&] {
            at_opening = Dialog::shown(form);
            Dialog::change(form);
            c.close();
        });
        EXPECT_EQ(result, ModalResult::cancel);
        // The change of the showing before is gone: the file's values show.
        EXPECT_EQ(at_opening, Dialog::from_file);
        EXPECT_EQ(Dialog::shown(form), Dialog::changed);
        EXPECT_EQ(kit_test::read_bytes(file), Dialog::file_bytes());
        EXPECT_TRUE(this->starter_.starts.empty());

        std::string reopened;
        this->show_dialog([&] {
            reopened = Dialog::shown(form);
            c.close();
        });
        EXPECT_EQ(reopened, Dialog::from_file);
    }
    EXPECT_TRUE(this->fakes.boxes.shown.empty());
}

}  // namespace settings_dialogs
