/*
 * Paints a window's non-client frame with the application's skin, while sizing, hit testing,
 * dragging, the system menu and keys stay with the default window procedure. attach stores the
 * window and icon and switches off the compositor's frame rendering and the visual styles, where
 * those functions load. message sends painting, activation, hit testing and text or icon changes
 * through repaint, after or instead of the default. mouse_message tracks the hot and the held
 * caption button, captures the mouse between press and release, and sends SC_CLOSE or SC_MINIMIZE
 * when the button is released over the button it pressed. Each paint rebuilds the layout from the
 * window's current rectangles, draws into an off-screen bitmap and copies everything but the
 * client area.
 */
#include "toolkit/frame.h"

#include <dwmapi.h>
#include <uxtheme.h>
#include <windowsx.h>

#include "dll/system_library.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"

namespace toolkit {
namespace {

// Maps the hit-test code that WM_NCMOUSEMOVE and WM_NCLBUTTONDOWN carry in wparam to a caption
// button the frame draws; every other code, HTMAXBUTTON included, gives none.
CaptionButton caption_button_of(WPARAM hit) {
    if (hit == HTCLOSE) return CaptionButton::close;
    if (hit == HTMINBUTTON) return CaptionButton::minimize;
    return CaptionButton::none;
}

// The compositor's and the visual styles' functions, from DLLs that are no known DLLs.
struct FrameFunctions {
    // Members are initialised in declaration order, so both libraries are loaded before the
    // pointers below are looked up in them.
    dll::SystemLibrary dwmapi{L"dwmapi.dll"};
    dll::SystemLibrary uxtheme{L"uxtheme.dll"};
    // take_over_frame calls each pointer only when it is non-null.
    decltype(::DwmSetWindowAttribute)* set_window_attribute =
        dwmapi.find<decltype(::DwmSetWindowAttribute)>("DwmSetWindowAttribute");
    decltype(::SetWindowTheme)* set_window_theme =
        uxtheme.find<decltype(::SetWindowTheme)>("SetWindowTheme");
};

// A function-local static, so the libraries load once, on first use, with thread-safe
// initialisation, and every frame shares them.
const FrameFunctions& frame_functions() {
    static const FrameFunctions functions;
    return functions;
}

// The toolkit paints the frame itself: the desktop compositor and the visual styles would
// otherwise draw their own over it. A system without one of them has nothing to turn off.
void take_over_frame(HWND window) {
    const FrameFunctions& system = frame_functions();
    // DWMNCRP_DISABLED stops the compositor from drawing the non-client area over the skinned one.
    const DWMNCRENDERINGPOLICY policy = DWMNCRP_DISABLED;
    if (system.set_window_attribute)
        system.set_window_attribute(window, DWMWA_NCRENDERING_POLICY, &policy, sizeof(policy));
    // Empty strings for both the sub-application name and the id list turn visual styles off for
    // this window alone.
    if (system.set_window_theme) system.set_window_theme(window, L"", L"");
}

}  // namespace

SkinnedFrame::SkinnedFrame(Application& application, bool minimize_box)
    : application_(application), minimize_box_(minimize_box) {}

// message does nothing until this has run, so call it once the HWND exists.
void SkinnedFrame::attach(HWND window, HICON icon) {
    window_ = window;
    icon_ = icon;
    take_over_frame(window);
}

// Both rectangles are in window coordinates, with the origin at the window's top-left corner. For
// example, a window at screen (100,50) whose client origin is at screen (108,81), with a 300x200
// client area, gives window {0,0,w,h} and client {8,31,308,231}.
WindowRects window_rects(HWND window) {
    RECT screen{};
    GetWindowRect(window, &screen);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    WindowRects rects{{0, 0, screen.right - screen.left, screen.bottom - screen.top}, {}};
    GetClientRect(window, &rects.client);
    OffsetRect(&rects.client, origin.x - screen.left, origin.y - screen.top);
    return rects;
}

// A window without an icon passes width 0, so the layout reserves no room for one.
FrameLayout SkinnedFrame::layout() const {
    const WindowRects rects = window_rects(window_);
    const int dpi = this->dpi();
    return layout_frame(rects.window, rects.client, minimize_box_,
                        icon_ ? system_metric(SM_CXSMICON, dpi) : 0, dpi);
}

// A non-zero dpi_ overrides the window's own dpi; zero means the window is asked each time.
int SkinnedFrame::dpi() const {
    return dpi_ ? dpi_ : window_dpi(window_);
}

// A button shows hot only while none is held, so hovering another button during a press lights
// nothing. The held button shows pressed only while the pointer is over it, so dragging off shows
// it released.
FrameLook SkinnedFrame::look() const {
    return {.dpi = dpi(),
            .active = active_,
            .hot = pressed_button_ == CaptionButton::none ? hot_button_ : CaptionButton::none,
            .pressed = pressed_inside_ ? pressed_button_ : CaptionButton::none};
}

void SkinnedFrame::paint(HDC dc) const {
    const FrameLayout parts = layout();
    // The window rectangle starts at 0,0, so its right and bottom edges are its width and height.
    const int width = parts.window.right;
    const int height = parts.window.bottom;
    wchar_t title[256]{};
    // Titles longer than 255 characters are cut to fit the buffer.
    GetWindowTextW(window_, title, 256);
    // Drawn aside and copied in one go, so that hovering a caption button does not flicker.
    MemoryDc memory(CreateCompatibleDC(dc));
    BitmapHandle bitmap(CreateCompatibleBitmap(dc, width, height));
    Selected canvas(memory.get(), bitmap.get());
    application_.skin().paint_frame(memory.get(), parts, title, icon_,
                                    application_.caption_font(dpi()), look());
    // SaveDC and RestoreDC undo the clip exclusion, so the caller's DC keeps its own clipping.
    // Excluding the client area keeps the copy off the part the window paints itself.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, parts.client.left, parts.client.top, parts.client.right,
                    parts.client.bottom);
    BitBlt(dc, 0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
}

void SkinnedFrame::repaint() const {
    // Hidden and minimised windows are skipped; GetWindowDC covers the whole window, frame
    // included.
    if (!window_ || !IsWindowVisible(window_) || IsIconic(window_)) return;
    HDC dc = GetWindowDC(window_);
    paint(dc);
    ReleaseDC(window_, dc);
}

void SkinnedFrame::set_hot_button(CaptionButton button) {
    // Repeated moves over the same button do not redraw.
    if (button == hot_button_) return;
    hot_button_ = button;
    repaint();
}

// Mouse messages of the client area while a caption button is held: over that button?
bool SkinnedFrame::over_pressed_button(LPARAM client_point) const {
    const FrameLayout parts = layout();
    // Under capture, the client coordinates of a point over the frame can be negative. Adding the
    // client offset maps them into the layout's window coordinates: (5,-20) with the client at
    // {8,31,...} becomes (13,11).
    const POINT at{GET_X_LPARAM(client_point) + parts.client.left,
                   GET_Y_LPARAM(client_point) + parts.client.top};
    return parts.button_at(at) == pressed_button_;
}

void SkinnedFrame::release_caption_button(LPARAM client_point) {
    // Read before the state is cleared, because over_pressed_button compares against
    // pressed_button_. Once cleared, the WM_CAPTURECHANGED that ReleaseCapture causes finds no
    // press to cancel.
    const CaptionButton button = pressed_button_;
    const bool inside = over_pressed_button(client_point);
    pressed_button_ = CaptionButton::none;
    pressed_inside_ = false;
    ReleaseCapture();
    repaint();
    // The command is sent only when the button is released over the button it pressed; letting go
    // elsewhere cancels.
    if (inside)
        SendMessageW(window_, WM_SYSCOMMAND,
                     button == CaptionButton::close ? SC_CLOSE : SC_MINIMIZE, 0);
}

LRESULT SkinnedFrame::hit_test(LPARAM lparam, const std::function<LRESULT()>& by_default) const {
    const FrameLayout parts = layout();
    RECT window{};
    GetWindowRect(window_, &window);
    // lparam is in screen coordinates; subtracting the window's corner puts the point into the
    // layout's window coordinates.
    const POINT at{GET_X_LPARAM(lparam) - window.left, GET_Y_LPARAM(lparam) - window.top};
    switch (parts.button_at(at)) {
        case CaptionButton::close:
            return HTCLOSE;
        case CaptionButton::minimize:
            return HTMINBUTTON;
        case CaptionButton::none:
            break;
    }
    const LRESULT result = by_default();
    // Where the system would have its own boxes, this window shows its title bar.
    if (result == HTCLOSE || result == HTMINBUTTON || result == HTMAXBUTTON || result == HTHELP)
        return HTCAPTION;
    return result;
}

// The system keeps the frame's sizes, hit testing, dragging, system menu and keys; the
// toolkit paints the frame and works the caption buttons it painted.
bool SkinnedFrame::message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result,
                           const DefaultProc& default_proc) {
    if (!window_) return false;  // still being made
    const auto by_default = [&] { return default_proc(msg, wparam, lparam); };
    switch (msg) {
        case WM_NCPAINT:
            // Minimised windows are left entirely to the system.
            if (IsIconic(window_)) return false;
            repaint();
            result = 0;
            return true;
        case WM_NCACTIVATE:
            // The state is recorded even when minimised, so the next paint uses it.
            active_ = wparam != FALSE;
            if (IsIconic(window_)) return false;
            // -1: the system changes the state without painting its own caption.
            result = default_proc(msg, wparam, -1);
            repaint();
            return true;
        case WM_NCHITTEST:
            result = hit_test(lparam, by_default);
            return true;
        case WM_SETTEXT:
        case WM_SETICON:
        case WM_EXITMENULOOP:
        case WM_EXITSIZEMOVE:
            // The system paints its caption straight away on these.
            result = by_default();
            repaint();
            return true;
        default:
            return mouse_message(msg, wparam, lparam, result, default_proc);
    }
}

// The mouse over the caption buttons the frame painted.
bool SkinnedFrame::mouse_message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result,
                                 const DefaultProc& default_proc) {
    switch (msg) {
        // Leave tracking is requested once, and tracking_leave_ is reset when WM_NCMOUSELEAVE
        // arrives. A move away from the buttons returns false, so the default handling goes on.
        case WM_NCMOUSEMOVE:
            if (!tracking_leave_) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_NONCLIENT, window_,
                                      0};
                tracking_leave_ = TrackMouseEvent(&track) != FALSE;
            }
            set_hot_button(caption_button_of(wparam));
            if (hot_button_ == CaptionButton::none) return false;
            result = 0;
            return true;
        case WM_NCMOUSELEAVE:
            tracking_leave_ = false;
            set_hot_button(CaptionButton::none);
            return false;
        case WM_MOUSEMOVE:
            // Under capture, moves come as client messages. pressed_inside_ changes, and the frame
            // repaints, only when the pointer crosses the held button's edge.
            if (pressed_button_ != CaptionButton::none) {
                if (const bool inside = over_pressed_button(lparam); inside != pressed_inside_) {
                    pressed_inside_ = inside;
                    repaint();
                }
            } else {
                // The pointer is in the client area, so no caption button is hot.
                set_hot_button(CaptionButton::none);
            }
            return false;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // A double click counts as a press, so the second click of a quick pair still works
            // the button. Capture makes sure the release arrives even outside the window.
            // Returning true keeps the default procedure from working its own caption buttons.
            if (const CaptionButton button = caption_button_of(wparam);
                button != CaptionButton::none) {
                pressed_button_ = button;
                pressed_inside_ = true;
                SetCapture(window_);
                repaint();
                result = 0;
                return true;
            }
            // Dragging by the title bar, the system menu: the system's, then the frame again.
            result = default_proc(msg, wparam, lparam);
            repaint();
            return true;
        case WM_LBUTTONUP:
            // Releases are handled here only when this frame started the press.
            if (pressed_button_ == CaptionButton::none) return false;
            release_caption_button(lparam);
            result = 0;
            return true;
        case WM_CAPTURECHANGED:
            // lparam is the window taking the capture. When capture goes elsewhere, the press is
            // dropped and no command is sent.
            if (pressed_button_ != CaptionButton::none &&
                reinterpret_cast<HWND>(lparam) != window_) {
                pressed_button_ = CaptionButton::none;
                pressed_inside_ = false;
                repaint();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace toolkit
