// The toolkit's windows: modal showing, handlers and the dispatch point, dialog keys,
// program-set versus player-made choices, the timer and the skinned painting, on a small
// dialog laid out from a table.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "core/errors.h"
#include "test_support.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/skin_manager.h"

namespace {

using toolkit::ControlSpec;
using toolkit::ModalResult;

// These become the list's own face and text colours. The "list field" probe expects this face
// rather than a skin colour.
constexpr skin::Color dark{26, 26, 26};
constexpr skin::Color grey{128, 128, 128};

// A 305 x 151 client area, centred on the desktop, with the first focus on the list. The Tab test
// relies on that focus.
const toolkit::FormSpec dialog_spec{
    .name = "TestDialog",
    .caption = "Проба",
    .client_width = 305,
    .client_height = 151,
    .placement = toolkit::Placement::desktop_center,
    .active_control = "sComboBox1",
};

// Tab orders count within each parent. The group box is 0 among the top-level controls and its
// children run 0 to 3, so Tab goes from the list into the group box and then through the top-level
// buttons. The labels take no focus. sLabel2 is right-aligned with its right edge at 70 + 60 =
// 130.
const std::array dialog_controls{
    ControlSpec{.kind = toolkit::kind_of<toolkit::GroupBox>,
                .name = "sGroupBox1",
                .caption = "Экран",
                .left = 8,
                .top = 8,
                .width = 289,
                .height = 105,
                .tab_order = 0},
    ControlSpec{.kind = toolkit::kind_of<toolkit::Label>,
                .name = "sLabel1",
                .caption = "xxx x xxx",
                .parent = "sGroupBox1",
                .left = 129,
                .top = 26,
                .width = 48,
                .height = 13},
    ControlSpec{.kind = toolkit::kind_of<toolkit::ComboBox>,
                .name = "sComboBox1",
                .parent = "sGroupBox1",
                .left = 129,
                .top = 48,
                .width = 145,
                .height = 21,
                .tab_order = 0,
                .face = dark,
                .text_color = grey},
    ControlSpec{.kind = toolkit::kind_of<toolkit::RadioButton>,
                .name = "sm1",
                .caption = "В окне",
                .parent = "sGroupBox1",
                .left = 16,
                .top = 24,
                .width = 59,
                .height = 19,
                .tab_order = 1,
                .checked = true},
    ControlSpec{.kind = toolkit::kind_of<toolkit::RadioButton>,
                .name = "sm2",
                .caption = "Во весь экран",
                .parent = "sGroupBox1",
                .left = 16,
                .top = 49,
                .width = 96,
                .height = 19,
                .tab_order = 2},
    ControlSpec{.kind = toolkit::kind_of<toolkit::CheckBox>,
                .name = "mm",
                .caption = "Не масштабировать",
                .parent = "sGroupBox1",
                .left = 16,
                .top = 75,
                .width = 129,
                .height = 20,
                .tab_order = 3},
    ControlSpec{.kind = toolkit::kind_of<toolkit::Button>,
                .name = "sButton1",
                .caption = "OK",
                .left = 137,
                .top = 119,
                .width = 75,
                .height = 25,
                .tab_order = 1,
                .modal_result = ModalResult::ok,
                .default_button = true},
    ControlSpec{.kind = toolkit::kind_of<toolkit::Button>,
                .name = "sButton2",
                .caption = "Отмена",
                .left = 218,
                .top = 119,
                .width = 75,
                .height = 25,
                .tab_order = 2,
                .modal_result = ModalResult::cancel},
    ControlSpec{.kind = toolkit::kind_of<toolkit::Button>,
                .name = "sButton3",
                .caption = "Закрыть",
                .left = 8,
                .top = 119,
                .width = 60,
                .height = 25,
                .tab_order = 3},
    ControlSpec{.kind = toolkit::kind_of<toolkit::Label>,
                .name = "sLabel2",
                .caption = "Справа",
                .left = 70,
                .top = 124,
                .width = 60,
                .height = 13,
                .alignment = toolkit::Alignment::right},
};

// Members are initialised in declaration order: fakes, application (which takes fakes.boxes),
// skin, the dialog, and then the references into it. Declaring fakes after application would hand
// it an unconstructed member.
class ToolkitTest : public testing::Test {
  protected:
    ToolkitTest()
        : application(fakes.boxes),
          skin(toolkit::SkinManager::from_resource(L"SKIN")),
          dialog(application, dialog_spec, dialog_controls),
          combo(dialog.get<toolkit::ComboBox>("sComboBox1")),
          sm1(dialog.get<toolkit::RadioButton>("sm1")),
          sm2(dialog.get<toolkit::RadioButton>("sm2")),
          mm(dialog.get<toolkit::CheckBox>("mm")),
          ok(dialog.get<toolkit::Button>("sButton1")),
          cancel(dialog.get<toolkit::Button>("sButton2")),
          closer(dialog.get<toolkit::Button>("sButton3")) {
        // The title becomes the title of every error box, and the skin is given to the application
        // before the form is created.
        application.set_title("Зорелия");
        application.set_skin(skin);
        application.create_form(dialog);
        // Four items with the first selected, so one Down key moves to index 1, "800 x 600".
        for (const char* size : {"800 x 480", "800 x 600", "1024 x 768", "1280 x 720"})
            combo.add_item(size);
        combo.set_item_index(0);
    }

    ModalResult show_modal(std::function<void()> inside) {
        return test::show_modal_running(dialog, std::move(inside));
    }

    test::FakeServices fakes;
    toolkit::Application application;
    toolkit::SkinManager skin;
    toolkit::Form dialog;
    toolkit::ComboBox& combo;
    toolkit::RadioButton& sm1;
    toolkit::RadioButton& sm2;
    toolkit::CheckBox& mm;
    toolkit::Button& ok;
    toolkit::Button& cancel;
    toolkit::Button& closer;
};

// The first showing moves the list to index 1, checks mm, checks sm2 and cancels. The second
// showing must see all of that kept. The starting values are the opposite of what is expected, so
// an action that never runs fails the test. on_show runs both times before the window is visible.
TEST_F(ToolkitTest, DialogShownTwiceKeepsItsControlState) {
    std::vector<bool> visible_in_show;
    dialog.on_show = [&] { visible_in_show.push_back(IsWindowVisible(dialog.handle())); };

    const ModalResult first = show_modal([&] {
        SendMessageW(combo.handle(), WM_KEYDOWN, VK_DOWN, 0);
        SendMessageW(mm.handle(), BM_CLICK, 0, 0);
        SendMessageW(sm2.handle(), BM_CLICK, 0, 0);
        SendMessageW(cancel.handle(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(first, ModalResult::cancel);
    EXPECT_FALSE(IsWindowVisible(dialog.handle()));

    int index_seen = -1;
    bool mm_seen = false, sm1_seen = true, sm2_seen = false;
    const ModalResult second = show_modal([&] {
        index_seen = combo.item_index();
        mm_seen = mm.checked();
        sm1_seen = sm1.checked();
        sm2_seen = sm2.checked();
        PostMessageW(dialog.handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(second, ModalResult::cancel);
    EXPECT_EQ(index_seen, 1);
    EXPECT_TRUE(mm_seen);
    EXPECT_FALSE(sm1_seen);
    EXPECT_TRUE(sm2_seen);
    EXPECT_EQ(visible_in_show, (std::vector<bool>{false, false}));
}

// set_item_index, set_checked and even a raw CB_SETCURSEL run no handler. settle drains any
// notification they posted. Then player input runs the handlers. Down from index 1 moves to 2 and
// fires on_change once. A second click on the checked sm1 fires nothing. A click on mm unchecks
// it, since set_checked had checked it.
TEST_F(ToolkitTest, ProgramSetValuesRunNoHandlersWhilePlayerChoicesDo) {
    int changes = 0, sm1_clicks = 0, sm2_clicks = 0, mm_clicks = 0;
    combo.on_change = [&] { ++changes; };
    sm1.on_click = [&] { ++sm1_clicks; };
    sm2.on_click = [&] { ++sm2_clicks; };
    mm.on_click = [&] { ++mm_clicks; };
    dialog.show();

    combo.set_item_index(2);
    sm2.set_checked(true);
    mm.set_checked(true);
    SendMessageW(combo.handle(), CB_SETCURSEL, 1, 0);
    test::settle();
    EXPECT_EQ(changes + sm1_clicks + sm2_clicks + mm_clicks, 0);
    EXPECT_FALSE(sm1.checked());  // one radio button of a group is checked at a time

    SendMessageW(combo.handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.item_index(), 2);
    SendMessageW(sm1.handle(), BM_CLICK, 0, 0);
    SendMessageW(sm1.handle(), BM_CLICK, 0, 0);  // already checked: no change, no handler
    EXPECT_EQ(sm1_clicks, 1);
    EXPECT_TRUE(sm1.checked());
    EXPECT_FALSE(sm2.checked());
    SendMessageW(mm.handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(mm_clicks, 1);
    EXPECT_FALSE(mm.checked());
}

// Items run from 0 to 3. Index 4 and -1 both leave nothing selected, and index 3 selects the last
// item.
TEST_F(ToolkitTest, SelectionOutsideTheItemsSelectsNothing) {
    combo.set_item_index(4);
    EXPECT_EQ(combo.item_index(), -1);
    combo.set_item_index(-1);
    EXPECT_EQ(combo.item_index(), -1);
    combo.set_item_index(3);
    EXPECT_EQ(combo.item(combo.item_index()), "1280 x 720");
}

// OK's handler throws, yet the showing still ends with OK's modal result and the error reaches one
// box. A handler that calls close() ends the showing with cancel. The four showings reuse the same
// dialog, and only the first raises.
TEST_F(ToolkitTest, DialogClosesByButtonResultEvenWhenItsHandlerFails) {
    ok.on_click = [] {
        throw launcher::Error("List index out of bounds (3)");
        // Unreachable steps of a handler are skipped.
    };
    closer.on_click = [this] { dialog.close(); };
    struct Case {
        const char* what;
        std::function<void()> press;
        ModalResult result;
    };
    const Case cases[] = {
        {"OK, failing", [this] { SendMessageW(ok.handle(), BM_CLICK, 0, 0); }, ModalResult::ok},
        {"Cancel", [this] { SendMessageW(cancel.handle(), BM_CLICK, 0, 0); }, ModalResult::cancel},
        {"close box", [this] { PostMessageW(dialog.handle(), WM_CLOSE, 0, 0); },
         ModalResult::cancel},
        {"handler closing", [this] { SendMessageW(closer.handle(), BM_CLICK, 0, 0); },
         ModalResult::cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(show_modal(c.press), c.result);
    }
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "List index out of bounds (3)");
    EXPECT_EQ(fakes.boxes.shown[0].kind, platform::BoxKind::error);
    EXPECT_EQ(fakes.boxes.shown[0].title, "Зорелия");
}

// dispatch returns false when the function throws, and the rest of it is skipped. Launcher errors
// and std exceptions show their message through error_text's full-stop rule, and any other thrown
// type shows "Unknown error.". For example, "(16)" ends in ')' and gets no stop, while "Access
// denied" gets one.
TEST_F(ToolkitTest, DispatchShowsTheErrorsMessageAndSkipsTheRestOfTheHandler) {
    struct Case {
        std::function<void()> raise;
        const char* shown;
    };
    const Case cases[] = {
        {[] { launcher::throw_list_index_error(16); }, "List index out of bounds (16)"},
        {[] { throw launcher::Error(launcher::not_integer_message("x")); },
         "''x'' is not a valid integer value."},
        {[] { throw launcher::Error("Cannot open file \"C:\\game.ini\". Access denied"); },
         "Cannot open file \"C:\\game.ini\". Access denied."},
        {[] { throw std::runtime_error("Already a sentence."); }, "Already a sentence."},
        {[] { throw std::runtime_error("Файл занят"); }, "Файл занят."},
        {[] { throw 42; }, "Unknown error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The box list is cleared for each case, so a size of 1 counts this case's box only.
        fakes.boxes.shown.clear();
        bool rest_ran = false;
        const bool finished = application.dispatch([&] {
            c.raise();
            rest_ran = true;
        });
        EXPECT_FALSE(finished);
        EXPECT_FALSE(rest_ran);
        ASSERT_EQ(fakes.boxes.shown.size(), 1u);
        EXPECT_EQ(fakes.boxes.shown[0].text, c.shown);
        EXPECT_EQ(fakes.boxes.shown[0].kind, platform::BoxKind::error);
        EXPECT_EQ(fakes.boxes.shown[0].title, "Зорелия");
    }
}

// on_show runs before the window is visible, so its error box appears first. The showing then goes
// on and the dialog opens.
TEST_F(ToolkitTest, ErrorInOpeningHandlerIsShownBeforeTheDialogWhichStillOpens) {
    bool visible_at_error = true;
    fakes.boxes.while_shown = [&] { visible_at_error = IsWindowVisible(dialog.handle()); };
    dialog.on_show = [] { throw launcher::Error("Cannot open file \"x\". Denied"); };
    bool opened = false;
    show_modal([&] {
        opened = IsWindowVisible(dialog.handle());
        PostMessageW(dialog.handle(), WM_CLOSE, 0, 0);
    });
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_FALSE(visible_at_error);
    EXPECT_TRUE(opened);
}

// Tab from the list reaches sm1, the checked radio, and skips sm2. It then visits mm, OK, Cancel
// and Закрыть and wraps to the list. Each key goes to whatever has focus at that moment.
TEST_F(ToolkitTest, TabAndArrowKeysMoveAsInAnyDialog) {
    int sm2_clicks = 0;
    sm2.on_click = [&] { ++sm2_clicks; };
    dialog.show();
    ASSERT_EQ(GetFocus(), combo.handle());
    // Tab reaches a radio group at its checked button only, and wraps at the end.
    const toolkit::Control* order[] = {&sm1, &mm, &ok, &cancel, &closer, &combo};
    for (const auto* next : order) {
        test::press_key(GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), next->handle()) << next->name();
    }
    test::press_key(combo.handle(), VK_DOWN);  // a drop-down list keeps its arrows
    EXPECT_EQ(GetFocus(), combo.handle());
    EXPECT_EQ(combo.item_index(), 1);

    sm1.set_focus();
    ASSERT_EQ(GetFocus(), sm1.handle());
    // An arrow inside the group checks sm2 as a player choice, so its click handler runs once.
    test::press_key(sm1.handle(), VK_DOWN);  // within a radio group, an arrow chooses
    EXPECT_EQ(GetFocus(), sm2.handle());
    EXPECT_TRUE(sm2.checked());
    EXPECT_EQ(sm2_clicks, 1);

    ok.set_focus();
    test::press_key(ok.handle(), VK_RIGHT);  // buttons of a group: arrows walk them
    EXPECT_EQ(GetFocus(), cancel.handle());
}

// plain_focus uses raw SetFocus, bypassing the toolkit's set_focus. Enter on the list presses the
// default OK. Escape does nothing because no button is marked as the cancel button, even though
// Отмена has the cancel result. The test then posts WM_CLOSE, and the close box ends the showing
// with cancel, which the last check expects.
TEST_F(ToolkitTest, EnterPressesTheDefaultOrFocusedButtonAndEscapeNothing) {
    struct Case {
        const char* what;
        toolkit::Control* focus;
        bool plain_focus;  // as a mouse click or a focus restore gives it, past the dialog keys
        WPARAM key;
        ModalResult result;
    };
    const Case cases[] = {
        {"Enter on a list presses the default", &combo, false, VK_RETURN, ModalResult::ok},
        {"Enter on a button presses it", &cancel, false, VK_RETURN, ModalResult::cancel},
        {"Enter on a clicked button presses it", &cancel, true, VK_RETURN, ModalResult::cancel},
        {"Escape without a cancel button", &combo, false, VK_ESCAPE, ModalResult::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModalResult after_key = ModalResult::none;
        const ModalResult returned = show_modal([&] {
            if (c.plain_focus)
                SetFocus(c.focus->handle());
            else
                c.focus->set_focus();
            test::press_key(GetFocus(), c.key);
            // The result is read right after the key is handled, while the modal loop is still
            // running.
            after_key = dialog.modal_result();
            if (after_key == ModalResult::none) PostMessageW(dialog.handle(), WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(after_key, c.result);
        EXPECT_EQ(returned, c.result == ModalResult::none ? ModalResult::cancel : c.result);
    }
}

// sLabel1 is left-aligned: its left edge stays put and it grows to the right. sLabel2 is
// right-aligned, so its right edge stays at 130 and it grows to the left. The height stays 13.
TEST_F(ToolkitTest, LabelsSizeThemselvesKeepingTheirAlignedEdge) {
    auto& left = dialog.get<toolkit::Control>("sLabel1");
    auto& right = dialog.get<toolkit::Control>("sLabel2");
    const RECT left_before = left.bounds();
    const RECT right_before = right.bounds();
    EXPECT_EQ(right_before.right, 130);
    left.set_caption("1920 x 1080 x 32bit");
    right.set_caption("Намного длиннее справа");
    EXPECT_EQ(left.bounds().left, left_before.left);
    EXPECT_GT(left.bounds().right, left_before.right);
    EXPECT_EQ(right.bounds().right, right_before.right);
    EXPECT_LT(right.bounds().left, right_before.left);
    EXPECT_EQ(right.bounds().bottom - right.bounds().top, 13);
}

// The timer ticks every 20 ms. on_show starts it and on_hide stops it, and the third tick closes
// the dialog. After the showing, KillTimer returns false because the system timer is already gone.
// A WM_TIMER sent directly with the timer's id still runs no handler.
TEST_F(ToolkitTest, TimerTicksOnlyWhileItRuns) {
    auto& timer = dialog.add_timer(20);
    int ticks = 0;
    timer.on_timer = [&] {
        if (++ticks == 3) dialog.close();
    };
    dialog.on_show = [&] { timer.set_enabled(true); };
    dialog.on_hide = [&] { timer.set_enabled(false); };
    dialog.show_modal();
    EXPECT_EQ(ticks, 3);
    // Stopped: the system's timer is gone, and a tick that was on its way runs nothing.
    EXPECT_FALSE(KillTimer(dialog.handle(), timer.id()));
    SendMessageW(dialog.handle(), WM_TIMER, timer.id(), 0);
    EXPECT_EQ(ticks, 3);
}

// Each probe reads the screen at a client point, so the dialog must be shown, uncovered and
// settled. The list border expects the focused state because the list holds the first focus. sm2's
// pixel at x 90, inside its 96-pixel width, must be the group box face, since toggles are painted
// over the group box background.
TEST_F(ToolkitTest, EveryControlIsPaintedInSkinColours) {
    using toolkit::Property;
    using toolkit::Section;
    dialog.show();
    test::settle();
    HWND group = dialog.get<toolkit::GroupBox>("sGroupBox1").handle();
    struct Probe {
        const char* what;
        HWND window;
        POINT at;
        COLORREF expected;
    };
    const Probe probes[] = {
        {"window", dialog.handle(), {2, 2}, skin.color(Section::form, Property::face)},
        {"group box",
         group,
         {200, 90},
         skin.color(toolkit::section_of<toolkit::GroupBox>, Property::face)},
        {"group frame",
         group,
         {0, 50},
         skin.color(toolkit::section_of<toolkit::GroupBox>, Property::frame)},
        {"button",
         cancel.handle(),
         {6, 6},
         skin.color(toolkit::section_of<toolkit::Button>, Property::face)},
        {"button border",
         cancel.handle(),
         {0, 12},
         skin.color(toolkit::section_of<toolkit::Button>, Property::border)},
        {"list field", combo.handle(), {4, 4}, RGB(26, 26, 26)},
        {"list border",
         combo.handle(),
         {0, 10},
         skin.color(toolkit::section_of<toolkit::ComboBox>, Property::border,
                    toolkit::State::focused)},
        {"check glyph",
         mm.handle(),
         {0, 10},
         skin.color(toolkit::section_of<toolkit::CheckBox>, Property::border)},
        {"radio background",
         sm2.handle(),
         {90, 2},
         skin.color(toolkit::section_of<toolkit::GroupBox>, Property::face)},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        const COLORREF seen = test::screen_pixel(probe.window, probe.at.x, probe.at.y);
        EXPECT_EQ(seen, probe.expected);
        EXPECT_NE(seen, GetSysColor(COLOR_BTNFACE));
        EXPECT_NE(seen, GetSysColor(COLOR_WINDOW));
    }
}

// A full stop is added only when the last character's code is above '.'. For example, '-' (0x2D)
// and ')' get none, '/' (0x2F) and digits get one, and '.' itself is not above, so no second stop
// is added. An empty message stays empty.
TEST(ErrorBoxText, FullStopOnlyAfterACharacterAboveTheFullStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"List index out of bounds (16)", "List index out of bounds (16)"},
        {"Cannot open file \"C:\\game.ini\". Access denied",
         "Cannot open file \"C:\\game.ini\". Access denied."},
        {"ends in a digit 5", "ends in a digit 5."},
        {"already stopped.", "already stopped."},
        {"hyphen-", "hyphen-"},  // '-' is just below '.'
        {"slash/", "slash/."},   // '/' is just above '.'
        {"''x'' is not", "''x'' is not."},
        {"Клавиатура", "Клавиатура."},  // a non-ASCII last character counts as above '.'
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(toolkit::Application::error_text(c.message), c.shown);
}

// Code under a window procedure fails (here: painting before any skin exists); the error
// stops at the procedure and reaches the same box as a handler's, and the window lives on.
TEST(WindowProcedureTest, AnEscapedErrorReachesTheErrorBox) {
    test::FakeServices fakes;
    toolkit::Application application(fakes.boxes);
    application.set_title("Зорелия");
    toolkit::Form window(application, dialog_spec, dialog_controls);
    application.create_form(window);
    window.show();
    RedrawWindow(window.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    toolkit::Application::process_messages();
    ASSERT_FALSE(fakes.boxes.shown.empty());
    for (const auto& box : fakes.boxes.shown) {
        EXPECT_EQ(box.text, "no skin manager: the main window makes it first.");
        EXPECT_EQ(box.kind, platform::BoxKind::error);
        EXPECT_EQ(box.title, "Зорелия");
    }
    EXPECT_TRUE(IsWindow(window.handle()));
    window.destroy();
}

// The three texts are not a skin at all, a FORM section with only two colours, and a colour with
// non-hex digits. ADD_FAILURE, unlike FAIL, lets the remaining texts still be checked.
TEST(SkinManagerTest, UnusableSkinTextGivesAClearError) {
    const char* texts[] = {
        "this is not a skin",
        "name = Broken\n[FORM]\nface = #26272A\ntext = #C4C4C4\n",
        "name = Bad colour\n[FORM]\nface = #2627ZZ\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            toolkit::SkinManager::from_text(text);
            ADD_FAILURE() << "accepted";
        } catch (const skin::SkinError& error) {
            EXPECT_GT(std::string_view(error.what()).size(), 10u);
        }
    }
}

// The embedded resource names its own skin.
TEST(SkinManagerTest, EmbeddedSkinIsTheLaunchersOwn) {
    const auto skin = toolkit::SkinManager::from_resource(L"SKIN");
    EXPECT_EQ(skin.skin_name(), "TV-b (internal)");
}

}  // namespace
