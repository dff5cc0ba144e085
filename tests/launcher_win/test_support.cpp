/*
 * These helpers drive real windows from the test thread. run_later keeps actions in a map keyed by
 * thread-timer id, so an action runs inside whichever message loop dispatches the timer first.
 * show_modal_running and press_opening are built on it: they queue the test's action and a
 * WM_CLOSE that ends the showing after a time limit, then enter the modal loop. pump_until and
 * settle run the loop directly. Canvas is a top-down 32-bit DIB section that is painted or copied
 * from the screen and read back pixel by pixel. Other helpers read screen colours, queue keyboard
 * and mouse input, and check frames and control placement.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "kit_test.h"
#include "toolkit/application.h"

namespace test {
namespace {

// A function-local static created on first use, shared by run_later, cancel_later and run_pending.
// Each key is the id SetTimer returned.
std::map<UINT_PTR, std::function<void()>>& pending_actions() {
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

// Thread timers repeat, so the timer is killed first to make the action run once. The action is
// moved out and erased before it is called, so it may itself call run_later or cancel_later, or
// start a nested loop, without touching a stale map entry. An id that is no longer in the map was
// cancelled, and nothing runs.
void CALLBACK run_pending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto found = pending_actions().find(id);
    if (found == pending_actions().end()) return;
    auto action = std::move(found->second);
    pending_actions().erase(found);
    action();
}

}  // namespace

// Every poll is recorded in order. Unlisted pads report no buttons and the fixed absent-pad
// result. `buttons[id]` is only read after contains(), so polling never adds entries.
unsigned FakeJoystick::poll(unsigned id, platform::JoystickInfo& info) {
    polled.push_back(id);
    info.buttons = buttons.contains(id) ? buttons[id] : 0;
    const auto found = results.find(id);
    return found == results.end() ? 165 : found->second;
}

// With a null window and id 0, SetTimer picks the id. The callback only runs when a loop on this
// thread dispatches WM_TIMER, so storing the action after SetTimer cannot miss it. A delay of 0
// runs the action at the next loop's first timer check.
UINT_PTR run_later(std::function<void()> action, unsigned delay_ms) {
    const UINT_PTR id = SetTimer(nullptr, 0, delay_ms, run_pending);
    pending_actions()[id] = std::move(action);
    return id;
}

// Cancelling an id that has already run finds nothing in the map and has no effect.
void cancel_later(UINT_PTR id) {
    KillTimer(nullptr, id);
    pending_actions().erase(id);
}

// The action is queued before the safety close, and show_modal's own loop then dispatches both of
// them.
toolkit::ModalResult show_modal_running(toolkit::Form& dialog, std::function<void()> inside,
                                        unsigned safety_ms) {
    run_later(std::move(inside));
    HWND window = dialog.handle();
    run_later([window] { PostMessageW(window, WM_CLOSE, 0, 0); }, safety_ms);
    return dialog.show_modal();
}

// `looked` is set whether or not the dialog showed, and `opened` only when it was visible. The
// click is sent, so a handler that opens the dialog modally runs the queued action from that modal
// loop before SendMessageW returns. The safety close is cancelled as soon as the click returns.
bool press_opening(const toolkit::Control& button, toolkit::Form& dialog,
                   const std::function<void()>& inside, unsigned safety_ms) {
    bool looked = false;
    bool opened = false;
    run_later([&] {
        looked = true;
        if (!dialog.visible()) return;
        opened = true;
        inside();
    });
    HWND window = dialog.handle();
    const UINT_PTR safety =
        run_later([window] { PostMessageW(window, WM_CLOSE, 0, 0); }, safety_ms);
    SendMessageW(button.handle(), BM_CLICK, 0, 0);
    cancel_later(safety);
    // Without a showing, the look comes from this loop: nothing is left pending.
    EXPECT_TRUE(pump_until([&] { return looked; }));
    return opened;
}

// Each attempt handles pending messages first and then tests `done`, repeating until it holds or
// `timeout_ms` has passed.
bool pump_until(const std::function<bool()>& done, unsigned timeout_ms) {
    return kit_test::wait_until(
        [&] {
            toolkit::Application::process_messages();
            return done();
        },
        std::chrono::milliseconds(timeout_ms));
}

void settle() {
    // Painting comes after every other message, and a look that finds nothing left ends it.
    toolkit::Application::process_messages();
    // GdiFlush pushes batched GDI drawing through, so what a window drew has reached the screen
    // before a test reads it.
    GdiFlush();
}

// The messages are posted, not sent, so they go through the message loop as keyboard input does.
// lParam 1 is a repeat count of one. The key-up value also sets bit 30 (the key was down) and bit
// 31 (it is being released), as the system's WM_KEYUP does.
void press_key(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    toolkit::Application::process_messages();
}

// The colour is read from the screen, so the window must be visible and uncovered at that point.
COLORREF screen_pixel(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return color;
}

// The negative height makes rows top-down, so row y starts at bits_[y * width]. bits_ points into
// memory owned by bitmap_, and the previous bitmap is kept for the destructor to select back.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<const std::uint32_t*>(bits);
    old_bitmap_ = SelectObject(dc_.get(), bitmap_.get());
}

// Each 32-bit value holds blue in the low byte, then green, then red. For example, 0x00112233
// becomes RGB(0x11, 0x22, 0x33). x and y must lie inside the canvas.
COLORREF Canvas::pixel(int x, int y) const {
    GdiFlush();
    const std::uint32_t bgra =
        bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
              static_cast<std::size_t>(x)];
    return RGB(bgra >> 16 & 0xFF, bgra >> 8 & 0xFF, bgra & 0xFF);
}

// The pixels come in row-major order, width * height of them, which painted() returns for
// comparison.
std::vector<COLORREF> Canvas::pixels() const {
    std::vector<COLORREF> all;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) all.push_back(pixel(x, y));
    return all;
}

void Canvas::copy_screen(POINT origin) {
    HDC screen = GetDC(nullptr);
    BitBlt(dc_.get(), 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

// Exact matches against the current system colours, read again on every call.
bool is_system_look(COLORREF color) {
    for (int element : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_ACTIVECAPTION})
        if (color == GetSysColor(element)) return true;
    return false;
}

void mouse_to(POINT screen) {
    SetCursorPos(screen.x, screen.y);
}

// The event carries no move flag, so the button acts at the pointer's current position, the one
// mouse_to set.
void mouse_button(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
}

// The window rectangle includes the frame, unlike screen_pixel's client coordinates.
POINT window_to_screen(HWND window, POINT at) {
    RECT outer{};
    GetWindowRect(window, &outer);
    return {outer.left + at.x, outer.top + at.y};
}

COLORREF window_pixel(HWND window, POINT at) {
    const POINT screen = window_to_screen(window, at);
    HDC dc = GetDC(nullptr);
    const COLORREF color = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(nullptr, dc);
    return color;
}

// The buffer of 512 is zero-initialised. A window with no text gives an empty string, and longer
// text is cut to 511 characters.
std::wstring window_text(HWND window) {
    wchar_t text[512]{};
    GetWindowTextW(window, text, 512);
    return text;
}

// A client rectangle's left and top are always 0, so right and bottom are its width and height.
void expect_dialog_frame(HWND window, std::wstring_view caption, LONG client_width,
                         LONG client_height) {
    EXPECT_EQ(window_text(window), caption);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, client_width);
    EXPECT_EQ(client.bottom, client_height);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
}

// A wrong parent stops the whole check through ASSERT, since the bounds of the other controls
// would be measured against the wrong window. The bounds are mapped from screen coordinates to the
// parent's client area as two points. The caption is skipped when null and the bottom when 0.
void expect_placed(const toolkit::Form& form, std::span<const Placed> controls) {
    for (const auto& expected : controls) {
        SCOPED_TRACE(expected.name);
        const auto& control = form.control(expected.name);
        HWND parent = expected.parent ? form.control(expected.parent).handle() : form.handle();
        ASSERT_EQ(GetParent(control.handle()), parent);
        if (expected.caption) {
            EXPECT_EQ(window_text(control.handle()), expected.caption);
        }
        RECT bounds{};
        GetWindowRect(control.handle(), &bounds);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, expected.bounds.left);
        EXPECT_EQ(bounds.top, expected.bounds.top);
        EXPECT_EQ(bounds.right, expected.bounds.right);
        if (expected.bounds.bottom) {
            EXPECT_EQ(bounds.bottom, expected.bounds.bottom);
        }
    }
}

}  // namespace test
