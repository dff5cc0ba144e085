// The launcher's start-up and main window, driven as real windows with fake services.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "launcher_fixture.h"
#include "startup.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::BoxKind;

// Adds shortcuts to the launcher's windows and state on top of LauncherTest, whose constructor has
// already made every window, plus a count of how many presses really opened a dialog.
class MainWindowTest : public test::LauncherTest {
  protected:
    // Runs the launcher's loop, ending it after a while should the test's keys go astray.
    void run_launcher() {
        // Posted before run() so that, should the test's own keys never end the loop, WM_CLOSE
        // still reaches the main window and the test cannot hang.
        test::run_later([this] { PostMessageW(form1().handle(), WM_CLOSE, 0, 0); }, 5000);
        launcher_.run();
    }

    launcher::TForm1& form1() { return launcher_.form1(); }
    launcher::TForm2& form2() { return launcher_.window<launcher::TForm2>(); }
    // Read after a run or a press to check what start-up and the buttons left behind, such as
    // application_directory.
    const launcher::LauncherState& state() { return launcher_.context().state; }

    // Presses a button of the main window; should `dialog` open, it is closed from inside its
    // modal loop after `inside` has looked around. Counts the showings.
    void press_watching(
        const toolkit::Button& button, toolkit::Form& dialog,
        const std::function<void()>& inside = [] {}) {
        // press_opening reports whether `dialog` opened. `inside` runs first and WM_CLOSE is
        // posted after it, so the dialog's modal loop closes it once the checks are done. A
        // refused press, one that shows a message box instead, opens nothing and leaves showings
        // unchanged.
        if (test::press_opening(button, dialog, [&] {
                inside();
                PostMessageW(dialog.handle(), WM_CLOSE, 0, 0);
            }))
            ++showings;
    }

    // Tests that loop over several buttons reset this before each case.
    int showings = 0;
};

TEST_F(MainWindowTest, WindowHasItsLayout) {
    HWND window = form1().handle();
    RECT client{};
    GetClientRect(window, &client);
    // 256 by 356: the 256-square picture at the top, then button rows at 262–287 and 293–318, and
    // the start button at 324–349, leaving 7 pixels below it.
    EXPECT_EQ(client.right, 256);
    EXPECT_EQ(client.bottom, 356);
    EXPECT_EQ(test::window_text(window), L"Зорелия");
    // Can be minimised but neither maximised nor resized.
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);

    struct Expected {
        toolkit::Button& button;
        const wchar_t* caption;
        RECT bounds;
    };
    const Expected buttons[] = {
        {form1().sButton5, L"Запустить", {84, 324, 164, 349}},
        {form1().sButton1, L"Геймпад 1", {43, 262, 124, 287}},
        {form1().sButton2, L"Клавиатура", {43, 293, 123, 318}},
        {form1().sButton3, L"Геймпад 2", {131, 262, 213, 287}},
        {form1().sButton4, L"Экран", {131, 293, 213, 318}},
    };
    for (const auto& expected : buttons) {
        SCOPED_TRACE(expected.button.name());
        EXPECT_EQ(test::window_text(expected.button.handle()), expected.caption);
        RECT bounds{};
        GetWindowRect(expected.button.handle(), &bounds);
        // GetWindowRect gives screen coordinates. Mapping the RECT as two POINTs into the main
        // window turns them into client coordinates, the same frame as the table above.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_TRUE(EqualRect(&bounds, &expected.bounds));
    }
    // The picture fills the whole client width and its top 256 rows.
    const RECT picture = form1().Image1.bounds();
    EXPECT_EQ(picture.left, 0);
    EXPECT_EQ(picture.top, 0);
    EXPECT_EQ(picture.right, 256);
    EXPECT_EQ(picture.bottom, 256);
}

TEST_F(MainWindowTest, PortraitIsDrawnWithItsTransparency) {
    form1().show();
    // Lets pending painting finish before pixels are read back from the screen.
    test::settle();
    const COLORREF face =
        form1().sSkinManager1.color(toolkit::Section::form, toolkit::Property::face);
    // The portrait's corner is fully transparent; its middle is not.
    EXPECT_EQ(test::screen_pixel(form1().handle(), 0, 0), face);
    // 255,255 is the picture's last pixel, its bottom-right corner.
    EXPECT_EQ(test::screen_pixel(form1().handle(), 255, 255), face);
    EXPECT_NE(test::screen_pixel(form1().handle(), 128, 128), face);
}

TEST_F(MainWindowTest, TabVisitsTheButtonsInTheirOrderAndWraps) {
    form1().show();
    // The start button is the one focused when the window is first shown.
    ASSERT_EQ(GetFocus(), form1().sButton5.handle());
    const toolkit::Button* order[] = {&form1().sButton1, &form1().sButton2, &form1().sButton3,
                                      &form1().sButton4, &form1().sButton5};
    // Tab walks sButton1 to sButton4 and then wraps to sButton5. The arrow keys then move the same
    // ring: Down from sButton5 goes to sButton1, and Up comes back.
    for (const auto* next : order) {
        test::press_key(GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), next->handle()) << next->name();
    }
    test::press_key(GetFocus(), VK_DOWN);
    EXPECT_EQ(GetFocus(), form1().sButton1.handle());
    test::press_key(GetFocus(), VK_UP);
    EXPECT_EQ(GetFocus(), form1().sButton5.handle());
}

TEST_F(MainWindowTest, EnterAtStartStartsTheGameAndEndsTheLauncher) {
    HWND focused_at_start = nullptr;
    // Runs from inside the launcher's loop. Enter goes to whichever control holds the focus, with
    // a repeat count of 1 in lParam.
    test::run_later([&] {
        focused_at_start = GetFocus();
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
    });
    run_launcher();

    EXPECT_EQ(focused_at_start, form1().sButton5.handle());
    // directory() ends with its separator, so the program path is that directory with the file
    // name appended directly.
    EXPECT_EQ(state().application_directory, directory());
    ASSERT_EQ(starter_.starts.size(), 1u);
    EXPECT_EQ(starter_.starts[0].program, directory() + "GameMain-kb.exe");
    EXPECT_EQ(starter_.starts[0].working_directory, directory());
    // Starting the game hides the main window, and that ends run().
    EXPECT_FALSE(IsWindowVisible(form1().handle()));
}

TEST_F(MainWindowTest, CloseBoxEndsTheLauncherWithoutStartingAnything) {
    test::run_later([&] { PostMessageW(form1().handle(), WM_CLOSE, 0, 0); });
    run_launcher();
    EXPECT_TRUE(starter_.starts.empty());
}

TEST_F(MainWindowTest, MissingPadShowsItsMessageAndOpensNothing) {
    struct Case {
        toolkit::Button& button;
        unsigned pad;
        const char* message;
    };
    const Case cases[] = {
        {form1().sButton1, 0, "Сначало подсоедините первый джойстик"},
        {form1().sButton3, 1, "Сначало подсоедините второй джойстик"},
    };
    // Both fakes are cleared for each case, so each pad's press is judged on its own poll and its
    // own box.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fakes.boxes.shown.clear();
        fakes.joystick.polled.clear();
        press_watching(c.button, form2());
        // With no result set for either pad, each button polls only its own pad index, 0 or 1, and
        // shows one plain box instead of opening form2.
        EXPECT_EQ(fakes.joystick.polled, std::vector<unsigned>{c.pad});
        ASSERT_EQ(fakes.boxes.shown.size(), 1u);
        EXPECT_EQ(fakes.boxes.shown[0].title, "Зорелия");
        EXPECT_EQ(fakes.boxes.shown[0].text, c.message);
        EXPECT_EQ(fakes.boxes.shown[0].kind, BoxKind::plain);
    }
    EXPECT_EQ(showings, 0);
    // Never opened: the dialog has no pad file.
    EXPECT_TRUE(form2().arguments().file_name.empty());
}

TEST_F(MainWindowTest, RefusedPadPressKeepsTheAcceptedPad) {
    fakes.joystick.results[1] = 0;  // only the second pad is there
    bool main_window_enabled_meanwhile = true;
    press_watching(form1().sButton3, form2(),
                   [&] { main_window_enabled_meanwhile = IsWindowEnabled(form1().handle()); });
    EXPECT_EQ(showings, 1);
    // The main window is disabled while the dialog runs modally, and enabled again once it closes.
    EXPECT_FALSE(main_window_enabled_meanwhile);
    EXPECT_TRUE(IsWindowEnabled(form1().handle()));
    EXPECT_EQ(form2().arguments().pad, 1u);
    EXPECT_EQ(form2().arguments().file_name, "Input2.ini");

    // Pad 0 is still missing, so this press shows a second box and opens nothing. The arguments
    // form2 kept from the accepted pad 1 press are left as they were.
    press_watching(form1().sButton1, form2());
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(form2().arguments().pad, 1u);
    EXPECT_EQ(form2().arguments().file_name, "Input2.ini");
    // What the dialog writes is that pad's file.
    press_watching(form1().sButton3, form2(), [&] { press(form2().sButton1); });
    EXPECT_TRUE(fs::exists(file("Input2.ini")));
    EXPECT_FALSE(fs::exists(file("Input1.ini")));
}

TEST_F(MainWindowTest, KeyboardAndScreenButtonsOpenTheirDialogsModally) {
    struct Case {
        toolkit::Button& button;
        toolkit::Form& dialog;
    };
    const Case cases[] = {{form1().sButton2, launcher_.window<launcher::TForm3>()},
                          {form1().sButton4, launcher_.window<launcher::TForm4>()}};
    form1().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog.name());
        // Reset so each case counts only its own showing.
        showings = 0;
        bool dialog_visible = false;
        bool main_enabled = true;
        press_watching(c.button, c.dialog, [&] {
            dialog_visible = IsWindowVisible(c.dialog.handle());
            main_enabled = IsWindowEnabled(form1().handle());
        });
        EXPECT_EQ(showings, 1);
        EXPECT_TRUE(dialog_visible);
        EXPECT_FALSE(main_enabled);
        EXPECT_FALSE(IsWindowVisible(c.dialog.handle()));
        EXPECT_TRUE(IsWindowEnabled(form1().handle()));
    }
    // Neither the keyboard button nor the screen button polls a pad.
    EXPECT_TRUE(fakes.joystick.polled.empty());
}

TEST_F(MainWindowTest, KeyboardDialogOpensCentredOverTheMainWindow) {
    auto& form3 = launcher_.window<launcher::TForm3>();
    form1().show();
    RECT dialog{};
    press_watching(form1().sButton2, form3, [&] { GetWindowRect(form3.handle(), &dialog); });
    RECT main{};
    GetWindowRect(form1().handle(), &main);
    // A tolerance of 1 allows for integer halving when a width or height is odd.
    EXPECT_NEAR((dialog.left + dialog.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (main.top + main.bottom) / 2, 1);
    RECT client{};
    GetClientRect(form3.handle(), &client);
    EXPECT_EQ(client.right, 425);
    EXPECT_EQ(client.bottom, 313);
}

}  // namespace

// The program's own start-up: the main window alone, then run. The main window is on screen
// before the dialogs are made; they exist, hidden and owned by it, by the time the loop
// handles its first message, and a dialog button works from then on.
TEST(LauncherStartUp, DialogsAreMadeOnceTheMainWindowShowsAndBeforeAnyInput) {
    // Built without the fixture, and with only the main window made, so the dialogs can be checked
    // before and after the loop starts.
    test::FakeServices fakes;
    launcher::Launcher launcher(fakes.services());
    launcher.create_main_window();
    HWND main_window = launcher.form1().handle();
    ASSERT_NE(main_window, nullptr);
    EXPECT_FALSE(IsWindowVisible(main_window));
    EXPECT_TRUE(launcher.dialogs().empty());

    bool main_visible = false;
    std::vector<HWND> dialogs;
    bool display_opened = false;
    // Runs from within the loop. It records the state of the main window and the dialogs, opens
    // the display dialog through its button and closes it, then posts WM_CLOSE to end run().
    test::run_later([&] {
        main_visible = IsWindowVisible(main_window);
        for (toolkit::Form* dialog : launcher.dialogs()) {
            dialogs.push_back(dialog->handle());
            EXPECT_FALSE(IsWindowVisible(dialog->handle())) << dialog->name();
            EXPECT_EQ(GetWindow(dialog->handle(), GW_OWNER), main_window) << dialog->name();
        }
        auto& display = launcher.window<launcher::TForm4>();
        display_opened = test::press_opening(launcher.form1().sButton4, display, [&] {
            PostMessageW(display.handle(), WM_CLOSE, 0, 0);
        });
        PostMessageW(main_window, WM_CLOSE, 0, 0);
    });
    // Ends the loop even if the first callback never gets to post its close.
    test::run_later([main_window] { PostMessageW(main_window, WM_CLOSE, 0, 0); }, 5000);
    launcher.run();

    EXPECT_TRUE(main_visible);
    // `dialogs` is filled only inside the callback, so a count of 3 also shows that the callback
    // ran.
    ASSERT_EQ(dialogs.size(), 3u);
    for (HWND dialog : dialogs) EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(display_opened);
    // The directory of the fakes' executable path, kept with its trailing backslash.
    EXPECT_EQ(launcher.context().state.application_directory, "C:\\Игры\\Зорелия\\");
}
