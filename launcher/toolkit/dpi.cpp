/*
 * Scales layout measures to a window's dots per inch and answers the dpi-dependent questions of
 * the window code. The per-monitor functions of user32 are looked up by name once, on first use,
 * and kept in statics. Each public function falls back to the system-wide call when its pointer is
 * null.
 */
#include "toolkit/dpi.h"

#include "dll/system_library.h"

namespace toolkit {
namespace {

// As Windows 10's headers declare them; the build targets Windows 7.
using GetDpiForWindowFunction = UINT WINAPI(HWND);
using AdjustWindowRectExForDpiFunction = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFunction = int WINAPI(int, UINT);

// A null member means the function was not found, and whoever uses it takes the older call.
struct DpiFunctions {
    GetDpiForWindowFunction* dpi_for_window = nullptr;
    AdjustWindowRectExForDpiFunction* adjust_window_rect = nullptr;
    GetSystemMetricsForDpiFunction* system_metrics = nullptr;
};

const DpiFunctions& dpi_functions() {
    // Windows 10's: found by name, so that the exe still starts on Windows 7.
    static const dll::SystemLibrary user32(L"user32.dll");
    static const DpiFunctions functions{
        user32.find<GetDpiForWindowFunction>("GetDpiForWindow"),
        user32.find<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi"),
        user32.find<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi")};
    return functions;
}

}  // namespace

// The size is scaled apart from the origin, so equal layout widths give equal widths wherever the
// controls lie.
RECT scaled(const RECT& layout, int dpi) {
    const int left = scaled(layout.left, dpi);
    const int top = scaled(layout.top, dpi);
    return {left, top, left + scaled(layout.right - layout.left, dpi),
            top + scaled(layout.bottom - layout.top, dpi)};
}

// A missing function, or an answer of 0, gives the layout's dpi.
int window_dpi(HWND window) {
    if (const auto function = dpi_functions().dpi_for_window)
        if (const UINT dpi = function(window)) return static_cast<int>(dpi);
    return layout_dpi;
}

RECT window_rect_for_client(int client_width, int client_height, DWORD style, DWORD ex_style,
                            int dpi) {
    RECT outer{0, 0, scaled(client_width, dpi), scaled(client_height, dpi)};
    // Without the per-dpi call, the frame is sized by the system's own metrics whatever dpi is
    // asked; the client part is still scaled.
    if (const auto adjust = dpi_functions().adjust_window_rect)
        adjust(&outer, style, FALSE, ex_style, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&outer, style, FALSE, ex_style);
    return outer;
}

int system_metric(int index, int dpi) {
    // The fallback ignores the dpi asked for and answers at the system's.
    if (const auto function = dpi_functions().system_metrics)
        return function(index, static_cast<UINT>(dpi));
    return GetSystemMetrics(index);
}

}  // namespace toolkit
