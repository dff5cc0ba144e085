// The windows' frames as the player sees them on screen: painted by the skin, active and
// inactive, with caption buttons that answer the mouse as the system's would, and client
// areas of exactly the laid-out sizes.

#include <gtest/gtest.h>

#include <array>

#include "startup.h"
#include "test_support.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/skin_manager.h"

namespace {

using toolkit::CaptionButton;
using toolkit::ControlSpec;
using toolkit::ModalResult;
using toolkit::Property;
using toolkit::Section;
using toolkit::State;

// The main form: a 256 by 120 client area, centred on the desktop, with a minimize box.
const toolkit::FormSpec main_spec{.name = "MainForm",
                                  .caption = "Зорелия",
                                  .client_width = 256,
                                  .client_height = 120,
                                  .placement = toolkit::Placement::desktop_center,
                                  .minimize_box = true};
// The dialog has no minimize box and is centred on the main form.
const toolkit::FormSpec dialog_spec{.name = "Dialog",
                                    .caption = "Настройка графики",
                                    .client_width = 305,
                                    .client_height = 151,
                                    .placement = toolkit::Placement::main_form_center};
const std::array main_controls{ControlSpec{.kind = toolkit::kind_of<toolkit::Button>,
                                           .name = "sButton1",
                                           .caption = "Запустить",
                                           .left = 84,
                                           .top = 80,
                                           .width = 80,
                                           .height = 25}};
// The dialog's one button ends the modal loop with ok.
const std::array dialog_controls{ControlSpec{.kind = toolkit::kind_of<toolkit::Button>,
                                             .name = "sButton1",
                                             .caption = "OK",
                                             .left = 137,
                                             .top = 119,
                                             .width = 75,
                                             .height = 25,
                                             .modal_result = ModalResult::ok}};

using test::window_pixel;
using test::window_to_screen;

// Integer halves, so {0, 0, 10, 5} gives {5, 2}.
POINT middle(const RECT& area) {
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

using test::settle;

// Members are built in declaration order, so fakes exists before application takes its boxes. The
// constructor registers both forms with the skin set, then shows only the main form.
class WindowFrameTest : public testing::Test {
  protected:
    WindowFrameTest()
        : application(fakes.boxes),
          skin(toolkit::SkinManager::from_resource(L"SKIN")),
          main_form(application, main_spec, main_controls),
          dialog(application, dialog_spec, dialog_controls) {
        application.set_title("Зорелия");
        application.set_skin(skin);
        application.create_form(main_form);
        application.create_form(dialog);
        main_form.show();
        settle();
    }
    // Releases the button and moves the pointer far away, so a test that stops mid-press leaves no
    // held button or hovered caption button for the next test.
    ~WindowFrameTest() override { mouse_release_far_away(); }

    void mouse_release_far_away() {
        test::mouse_button(false);
        test::mouse_to({1000, 700});
        settle();
    }

    // Every frame colour checked here comes from the skin's caption section.
    COLORREF skin_color(Property property, State state = State::normal) const {
        return skin.color(Section::caption, property, state);
    }

    // Runs inside within the dialog's modal loop and returns the dialog's modal result.
    ModalResult show_modal(std::function<void()> inside) {
        return test::show_modal_running(dialog, std::move(inside), 8000);
    }

    test::FakeServices fakes;
    toolkit::Application application;
    toolkit::SkinManager skin;
    toolkit::Form main_form;
    toolkit::Form dialog;
};

TEST_F(WindowFrameTest, FrameOnScreenIsTheSkinsAndFollowsActivation) {
    HWND window = main_form.handle();
    const toolkit::FrameLayout layout = main_form.frame_layout();
    ASSERT_FALSE(IsRectEmpty(&layout.minimize));
    ASSERT_FALSE(IsRectEmpty(&layout.close));

    // A screen grab of the whole window, taken from its top-left corner in screen coordinates.
    test::Canvas shown(layout.window.right, layout.window.bottom);
    shown.copy_screen(window_to_screen(window, {0, 0}));
    int frame_pixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const POINT at{x, y};
            // The client area and the icon are not frame paint, so they are skipped.
            if (PtInRect(&layout.client, at) || PtInRect(&layout.icon, at)) continue;
            ++frame_pixels;
            ASSERT_FALSE(test::is_system_look(shown.pixel(x, y))) << x << "," << y;
        }
    }
    // More than 1000 frame pixels were checked, so the loop really covered a frame.
    EXPECT_GT(frame_pixels, 1000);
    // One pixel below the caption's top edge lies in the bar's face.
    const POINT bar{layout.caption.left, layout.caption.top + 1};
    EXPECT_EQ(shown.pixel(bar.x, bar.y), skin_color(Property::face));
    EXPECT_EQ(shown.pixel(0, 0), skin_color(Property::border));
    EXPECT_EQ(shown.pixel(layout.close.left, layout.close.top), skin_color(Property::close));

    // Another window taking the activation (moved aside, not to cover this one) leaves this
    // one's frame inactive, not the system's caption.
    dialog.show();
    // Moves the dialog to the screen's origin without changing its size, its order or the
    // activation.
    SetWindowPos(dialog.handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    settle();
    EXPECT_EQ(window_pixel(window, bar), skin_color(Property::face, State::inactive));
    EXPECT_EQ(window_pixel(window, {0, 0}), skin_color(Property::border, State::inactive));
    EXPECT_EQ(window_pixel(dialog.handle(), bar), skin_color(Property::face));
    // Closing the dialog and reactivating the main window brings back the active face.
    dialog.close();
    SetActiveWindow(window);
    settle();
    EXPECT_EQ(window_pixel(window, bar), skin_color(Property::face));
}

TEST_F(WindowFrameTest, CloseBoxLightsUpAndClosesTheDialogWithCancelOnlyWhenReleasedOnIt) {
    struct Seen {
        COLORREF normal, hot, pressed, pressed_elsewhere;
        bool open_after_release_elsewhere = false;
    } seen{};
    const ModalResult result = show_modal([&] {
        HWND window = dialog.handle();
        const RECT close = dialog.frame_layout().close;
        // A point just inside the close box, on its face.
        const POINT face{close.left + 1, close.top + 1};
        const POINT client_middle = middle(dialog.frame_layout().client);
        // The dialog reaches the screen after the modal loop starts (later under Wine 10 than
        // under Wine 8): read nothing before its frame shows.
        const POINT bar{dialog.frame_layout().caption.left, dialog.frame_layout().caption.top + 1};
        EXPECT_TRUE(test::pump_until([&] {
            return window_pixel(window, bar) == skin_color(Property::face);
        })) << "the dialog's caption never showed";
        seen.normal = window_pixel(window, face);
        test::mouse_to(window_to_screen(window, middle(close)));
        settle();
        seen.hot = window_pixel(window, face);
        // Pressing on the box lights it as pressed. Dragging off to the client area returns it to
        // normal, and releasing there must not close the dialog.
        test::mouse_button(true);
        settle();
        seen.pressed = window_pixel(window, face);
        test::mouse_to(window_to_screen(window, client_middle));
        settle();
        seen.pressed_elsewhere = window_pixel(window, face);
        test::mouse_button(false);
        settle();
        seen.open_after_release_elsewhere = dialog.modal_result() == ModalResult::none;

        // A full click on the box now closes the dialog with cancel.
        test::mouse_to(window_to_screen(window, middle(close)));
        settle();
        test::mouse_button(true);
        test::mouse_button(false);
        test::pump_until([&] { return dialog.modal_result() != ModalResult::none; });
    });
    EXPECT_EQ(result, ModalResult::cancel);
    EXPECT_EQ(seen.normal, skin_color(Property::close));
    EXPECT_EQ(seen.hot, skin_color(Property::close, State::hot));
    EXPECT_EQ(seen.pressed, skin_color(Property::close, State::pressed));
    EXPECT_EQ(seen.pressed_elsewhere, skin_color(Property::close));
    EXPECT_TRUE(seen.open_after_release_elsewhere);
}

TEST_F(WindowFrameTest, AltF4StillClosesTheDialogWithCancel) {
    const ModalResult result = show_modal([&] {
        // As the keyboard posts Alt+F4: a system key with the Alt flag (bit 29).
        PostMessageW(dialog.handle(), WM_SYSKEYDOWN, VK_F4, 1 | 1 << 29);
        // Waits until the frame's handling sets the dialog's modal result.
        test::pump_until([&] { return dialog.modal_result() != ModalResult::none; });
    });
    EXPECT_EQ(result, ModalResult::cancel);
}

TEST_F(WindowFrameTest, MinimiseBoxMinimisesTheMainWindow) {
    HWND window = main_form.handle();
    const RECT minimize = main_form.frame_layout().minimize;
    test::mouse_to(window_to_screen(window, middle(minimize)));
    settle();
    // Hovering marks the minimize box as hot in the frame's look.
    EXPECT_EQ(main_form.frame_look().hot, CaptionButton::minimize);
    test::mouse_button(true);
    test::mouse_button(false);
    EXPECT_TRUE(test::pump_until([&] { return IsIconic(window) != FALSE; }));
    // Restores the window so that the minimized state does not outlast the test.
    ShowWindow(window, SW_RESTORE);
}

TEST_F(WindowFrameTest, TitleBarStillDragsTheWindow) {
    HWND window = main_form.handle();
    RECT before{};
    GetWindowRect(window, &before);
    const toolkit::FrameLayout layout = main_form.frame_layout();
    // Halfway between the icon and the minimize box, on the caption's middle line: a caption point
    // with no button.
    const POINT grip{(layout.icon.right + layout.minimize.left) / 2, middle(layout.caption).y};
    const POINT start = window_to_screen(window, grip);
    test::mouse_to(start);
    settle();
    // The system's move loop reads the rest of the drag from the queue.
    test::run_later(
        [start] {
            test::mouse_to({start.x + 40, start.y + 30});
            test::mouse_button(false);
        },
        50);
    // The press comes after the move and release are queued, since from here on the drag runs in
    // the system's move loop.
    test::mouse_button(true);
    settle();
    RECT after{};
    GetWindowRect(window, &after);
    // The window moved by the same 40 by 30 as the pointer.
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
}

TEST(LauncherFrames, ClientAreasKeepTheirLaidOutSizesAndTheirCaptionButtons) {
    test::FakeServices fakes;
    // A real launcher on fake services, with its windows created.
    launcher::Launcher launcher(fakes.services());
    launcher.create_windows();
    struct Expected {
        toolkit::Form& form;
        SIZE client;
        bool minimize_box;
    };
    // The main window is 256 by 356 with a minimize box, and the keyboard dialog is 425 by 313
    // without one.
    const Expected windows[] = {{launcher.form1(), {256, 356}, true},
                                {launcher.window<launcher::TForm3>(), {425, 313}, false}};
    for (const auto& expected : windows) {
        SCOPED_TRACE(expected.form.name());
        RECT client{};
        GetClientRect(expected.form.handle(), &client);
        EXPECT_EQ(client.right, expected.client.cx);
        EXPECT_EQ(client.bottom, expected.client.cy);
        const toolkit::FrameLayout layout = expected.form.frame_layout();
        // The skin's frame layout agrees with the system on the client width.
        EXPECT_EQ(layout.client.right - layout.client.left, expected.client.cx);
        EXPECT_FALSE(IsRectEmpty(&layout.close));
        EXPECT_EQ(IsRectEmpty(&layout.minimize) == FALSE, expected.minimize_box);
    }
}

}  // namespace
