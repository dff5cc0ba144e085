/*
 * Turns a FormSpec and a table of ControlSpec rows into a top-level window and runs it. The
 * constructor makes every control object and numbers them from first_control_id in table order, so
 * an id minus that base indexes specs_. create makes the window at layout size, rescales it to its
 * monitor's dpi, and makes the control windows parent by parent in tab order. show and show_modal
 * place the window once and hand the focus to the active control; show_modal also pumps messages
 * until modal_result_ is set. window_proc ties the HWND to its Form and sends each message through
 * the frame, then the parent handling, then the window's own.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <utility>

#include "kit/text.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/skin_manager.h"

namespace toolkit {
namespace {

// Control ids start above IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape when the window has no default or cancel button: those must stay without effect.
constexpr int first_control_id = 100;

// Gives the top-left corner that centres outer in area; for example, an area 1920 wide from 0 and
// a window 400 wide give left (1920 - 400) / 2 = 760.
POINT centred(const RECT& outer, const RECT& area) {
    return {area.left + (area.right - area.left - (outer.right - outer.left)) / 2,
            area.top + (area.bottom - area.top - (outer.bottom - outer.top)) / 2};
}

}  // namespace

Form::Form(Application& application, const FormSpec& spec, std::span<const ControlSpec> controls)
    : application_(application),
      name_(spec.name),
      caption_(spec.caption),
      client_width_(spec.client_width),
      client_height_(spec.client_height),
      placement_(spec.placement),
      minimize_box_(spec.minimize_box),
      active_control_name_(spec.active_control),
      specs_(controls.begin(), controls.end()),
      frame_(application, spec.minimize_box) {
    // The icon is made at dpi_, which here is still the 96 of its initializer.
    if (!spec.icon_picture.empty())
        icon_picture_ = Picture::from_resource(spec.icon_picture, PictureUse::draw_and_icon, dpi_);
    // Ids follow table order, so controls_[i] belongs to specs_[i] and has id 100 + i;
    // create_controls relies on this to look up tab orders.
    int id = first_control_id;
    for (const ControlSpec& control : specs_)
        controls_.push_back(control.kind->make(*this, control, id++));
    // Parents are resolved in a second pass, once every control exists, so a group box may come
    // later in the table than its children; a parent name that is no group box throws
    // std::logic_error.
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        if (specs_[i].parent.empty()) continue;
        controls_[i]->parent_ = &get<GroupBox>(specs_[i].parent);
    }
}

Form::~Form() {
    // handle_ is already null for a window that was destroyed, because window_proc clears it on
    // WM_NCDESTROY.
    if (handle_) DestroyWindow(handle_);
}

bool Form::visible() const {
    return handle_ && IsWindowVisible(handle_);
}

Control& Form::control(std::string_view name) const {
    // If names repeat, the first control in the table wins.
    for (const auto& control : controls_)
        if (control->name() == name) return *control;
    throw std::logic_error("no control named " + std::string(name) + " in " + name_);
}

Control* Form::find_control(HWND window) const {
    if (!window) return nullptr;
    for (const auto& control : controls_)
        if (control->handle() == window) return control.get();
    return nullptr;
}

Control* Form::find_control(int id) const {
    for (const auto& control : controls_)
        if (control->id() == id) return control.get();
    return nullptr;
}

Timer& Form::add_timer(unsigned interval_ms) {
    // Timer ids start at 1 and count up within this form only; WM_TIMER matches them against its
    // wparam.
    const auto id = static_cast<UINT_PTR>(timers_.size() + 1);
    timers_.push_back(std::make_unique<Timer>(*this, interval_ms, id));
    return *timers_.back();
}

DWORD Form::style() const {
    return WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | (minimize_box_ ? WS_MINIMIZEBOX : 0);
}

DWORD Form::ex_style() const {
    // The main window carries the application's taskbar button; the dialogs are owned by it.
    const bool is_main = application_.main_form() == this;
    return WS_EX_CONTROLPARENT | (is_main ? WS_EX_APPWINDOW : 0);
}

HFONT Form::font() const {
    return application_.font(dpi_);
}

void Form::create() {
    // A second call does nothing. handle_ is set by window_proc during WM_NCCREATE, inside
    // CreateWindowExW, which is why it is checked here instead of the call's return value.
    if (handle_) return;
    const bool is_main = application_.main_form() == this;
    const RECT outer =
        window_rect_for_client(client_width_, client_height_, style(), ex_style(), layout_dpi);
    // A dialog is owned by the main window, so the main window has to be created before any
    // dialog.
    HWND owner = is_main ? nullptr : application_.main_form()->handle();
    const std::wstring caption = kit::text::widen(caption_);
    CreateWindowExW(ex_style(), form_window_class, caption.c_str(), style(), CW_USEDEFAULT,
                    CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, owner,
                    nullptr, GetModuleHandleW(nullptr), this);
    if (!handle_) throw std::runtime_error("Cannot create window " + name_);
    // Made at 96 dpi, then sized for the monitor it is on; its controls are made at that size.
    if (const int dpi = window_dpi(handle_); dpi != layout_dpi) scale_to(dpi, nullptr);
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    // A window's own picture serves as both its icons.
    const HICON big = icon_picture_.icon() ? icon_picture_.icon() : application_.big_icon();
    const HICON small = icon_picture_.icon() ? icon_picture_.icon() : application_.small_icon();
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    frame_.attach(handle_, small);

    // Grouping comes after every control window exists, since it walks the child windows in their
    // order.
    create_controls(nullptr);
    assign_groups();
    for (const auto& control : controls_) {
        // With several default buttons, the last one in the table is the one Enter presses.
        if (auto* button = dynamic_cast<Button*>(control.get()); button && button->default_button())
            SendMessageW(handle_, DM_SETDEFID, static_cast<WPARAM>(button->id()), 0);
    }
    // An unknown name throws std::logic_error from control().
    if (!active_control_name_.empty()) active_ = &control(active_control_name_);
    for (const auto& timer : timers_) timer->apply();
    // on_create runs last, once the controls, the default button and the active control are all in
    // place.
    application_.dispatch(on_create);
}

void Form::create_controls(const GroupBox* parent) {
    std::vector<Control*> children;
    for (const auto& control : controls_)
        if (control->parent() == parent) children.push_back(control.get());
    // Windows in tab order, so that the dialog keys visit them in that order.
    std::stable_sort(children.begin(), children.end(), [this](Control* a, Control* b) {
        const auto order = [this](Control* control) {
            const int tab =
                specs_[static_cast<std::size_t>(control->id() - first_control_id)].tab_order;
            // A tab order of -1 sorts as INT32_MAX, and the stable sort keeps table order among
            // equals: tab orders 2, -1, 0 in table order make the windows in the order 0, 2, -1.
            return tab < 0 ? INT32_MAX : tab;
        };
        return order(a) < order(b);
    });
    // A group box is made before its own children, whose windows need its window as their parent.
    for (Control* child : children) {
        child->created();
        if (auto* group = dynamic_cast<GroupBox*>(child)) create_controls(group);
    }
}

// Arrow keys move through a group of controls; radio buttons form groups of their own.
void Form::assign_groups() {
    const auto mark = [this](HWND container) {
        bool previous_radio = false;
        bool first = true;
        for (HWND child = GetWindow(container, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            const Control* control = find_control(child);
            const bool radio = control && control->kind() == kind_of<RadioButton>;
            LONG style = GetWindowLongW(child, GWL_STYLE);
            // WS_GROUP starts a group at the first child and wherever a run of radio buttons
            // begins or ends; for example, a push button, two radio buttons and a check box get it
            // on the first, second and fourth. Windowless labels and pictures are not among the
            // child windows.
            if (first || radio != previous_radio)
                style |= WS_GROUP;
            else
                style &= ~WS_GROUP;
            SetWindowLongW(child, GWL_STYLE, style);
            previous_radio = radio;
            first = false;
        }
    };
    mark(handle_);
    // Group boxes are containers of their own, so their children are marked in a separate pass.
    for (const auto& control : controls_)
        if (control->kind() == kind_of<GroupBox> && control->handle()) mark(control->handle());
}

void Form::destroy() {
    if (!handle_) return;
    application_.dispatch(on_destroy);
    // Timers are disabled before the window goes, so a WM_TIMER still queued finds them off and
    // runs no on_timer.
    for (const auto& timer : timers_) timer->set_enabled(false);
    DestroyWindow(handle_);
}

void Form::scale_to(int dpi, const POINT* where) {
    dpi_ = dpi;
    frame_.set_dpi(dpi);
    RECT now{};
    GetWindowRect(handle_, &now);
    // Only WM_DPICHANGED passes a corner; create passes null, so the window keeps the position it
    // was made at.
    const POINT at = where ? *where : POINT{now.left, now.top};
    const RECT outer =
        window_rect_for_client(client_width_, client_height_, style(), ex_style(), dpi);
    SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    SetWindowPos(handle_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame may keep the sizes of its former scaling: make up the difference.
    RECT client{};
    GetClientRect(handle_, &client);
    const int wanted_width = scaled(client_width_, dpi);
    const int wanted_height = scaled(client_height_, dpi);
    // If after the first resize the client is 598 wide where 600 is wanted, the window grows by 2.
    if (client.right != wanted_width || client.bottom != wanted_height) {
        size.cx += wanted_width - client.right;
        size.cy += wanted_height - client.bottom;
        SetWindowPos(handle_, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The font goes to the window before the controls rescale, since each control window takes the
    // form's font at the new dpi.
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    for (const auto& control : controls_) control->scale_to(dpi);
    // RDW_FRAME with RDW_ALLCHILDREN repaints the skinned frame and every child window at the new
    // size.
    RedrawWindow(handle_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Form::place() {
    // Placement happens only on the first showing; later showings keep wherever the window was
    // left.
    if (placed_) return;
    placed_ = true;
    if (placement_ == Placement::default_position) return;
    RECT outer{};
    GetWindowRect(handle_, &outer);
    RECT area{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    area.right = area.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    area.bottom = area.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    Form* main = application_.main_form();
    // main_form_center falls back to the whole desktop when there is no main window, when this is
    // the main window, or when it has no window yet.
    if (placement_ == Placement::main_form_center && main && main != this && main->handle_)
        GetWindowRect(main->handle_, &area);
    const POINT at = centred(outer, area);
    SetWindowPos(handle_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::apply_focus() {
    // WM_NEXTDLGCTL with TRUE in lparam takes wparam as the window to focus rather than as a
    // direction; an active control that is absent, windowless or disabled leaves the focus as it
    // is.
    if (active_ && active_->handle() && IsWindowEnabled(active_->handle()))
        SendMessageW(handle_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(active_->handle()), TRUE);
}

void Form::show() {
    place();
    ShowWindow(handle_, SW_SHOW);
    SetForegroundWindow(handle_);
    // A control chosen by on_show takes over once and is then forgotten, so later showings go back
    // to the last active control.
    if (opening_choice_) active_ = std::exchange(opening_choice_, nullptr);
    apply_focus();
    UpdateWindow(handle_);
}

void Form::open() {
    // on_show runs with opening_ set, so set_active_control records its choice in opening_choice_
    // for show and WM_ACTIVATE.
    opening_choice_ = nullptr;
    opening_ = true;
    application_.dispatch(on_show);
    opening_ = false;
}

ModalResult Form::show_modal() {
    if (!handle_) throw std::logic_error(name_ + " has no window: create it first");
    if (modal_) throw std::logic_error(name_ + " is shown already");
    open();
    modal_result_ = ModalResult::none;
    Form* main = application_.main_form();
    HWND owner = main && main != this ? main->handle_ : nullptr;
    // The main window is disabled for the showing; the main window itself, shown modally, has no
    // owner to disable.
    if (owner) EnableWindow(owner, FALSE);
    modal_ = true;
    show();
    MSG message{};
    // Any handler that sets a result other than none ends the loop after its message has been
    // processed.
    while (modal_result_ == ModalResult::none) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The application is ending: leave the loop and let the outer one see the quit.
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            // An error from GetMessageW (-1) also ends the showing with Cancel, but without
            // posting a quit.
            modal_result_ = ModalResult::cancel;
            break;
        }
        Application::process_message(message);
    }
    modal_ = false;
    const ModalResult result = modal_result_;
    // The owner comes back before this window goes, so that the system activates it.
    if (owner) EnableWindow(owner, TRUE);
    // on_hide runs while the window is still visible, and the result stays readable afterwards
    // through modal_result().
    application_.dispatch(on_hide);
    ShowWindow(handle_, SW_HIDE);
    if (owner) SetActiveWindow(owner);
    return result;
}

void Form::close() {
    // In a modal showing only the result is set, and show_modal's loop does the hiding. The main
    // window hides and ends the application; any other window just hides.
    if (modal_) {
        modal_result_ = ModalResult::cancel;
    } else if (application_.main_form() == this) {
        ShowWindow(handle_, SW_HIDE);
        application_.terminate();
    } else if (handle_) {
        application_.dispatch(on_hide);
        ShowWindow(handle_, SW_HIDE);
    }
}

void Form::set_active_control(Control& control) {
    active_ = &control;
    // The choice is remembered only while on_show runs, so that it outlasts the activation that
    // follows.
    if (opening_) opening_choice_ = &control;
    // Within this thread only: a window in the background becomes active here without
    // taking the foreground from another program.
    if (visible()) apply_focus();
}

void Form::select_next() {
    HWND from = active_ ? active_->handle() : nullptr;
    HWND next = GetNextDlgTabItem(handle_, from, FALSE);
    // A next window that is not one of this form's controls changes nothing.
    if (Control* control = find_control(next)) set_active_control(*control);
}

void Form::paint_graphics(HDC dc, const GroupBox* parent) const {
    // Only windowless controls are painted here; windowed ones paint in their own windows.
    for (const auto& control : controls_)
        if (!control->windowed() && control->parent() == parent) control->paint(dc);
}

void Form::paint(HDC dc) {
    RECT client{};
    GetClientRect(handle_, &client);
    // The form's font is selected into the DC while the background and the windowless controls are
    // painted.
    Selected selected(dc, font());
    application_.skin().paint_background(dc, client, Section::form);
    paint_graphics(dc, nullptr);
}

bool Form::parent_message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    switch (msg) {
        case WM_COMMAND: {
            Control* control = find_control(reinterpret_cast<HWND>(lparam));
            // A command with no window is looked up by its id, and ids 1 and 2 match no control
            // because ids start at 100. WM_COMMAND is answered here in every case, so none reaches
            // DefDlgProcW.
            if (!control && lparam == 0) control = find_control(static_cast<int>(LOWORD(wparam)));
            if (control) control->command(HIWORD(wparam));
            result = 0;
            return true;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            Control* control = find_control(item.hwndItem);
            if (!control) return false;
            // Owner-drawn controls draw with the form's font at the current dpi already selected.
            Selected selected(item.hDC, font());
            control->draw(item);
            result = TRUE;
            return true;
        }
        case WM_MEASUREITEM: {
            // Arrives while the control's window is being made: found by id.
            auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
            Control* control = find_control(static_cast<int>(item.CtlID));
            if (!control) return false;
            control->measure(item);
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORLISTBOX: {
            // The open list of a drop-down list, around and below its items.
            SkinManager& skin = application_.skin();
            // The open list takes the ComboBox section's list colour as its background and brush,
            // and that section's text colour.
            const COLORREF face = skin.color(section_of<ComboBox>, Property::list);
            SetBkColor(reinterpret_cast<HDC>(wparam), face);
            SetTextColor(reinterpret_cast<HDC>(wparam),
                         skin.color(section_of<ComboBox>, Property::text));
            result = reinterpret_cast<LRESULT>(skin.brush(face));
            return true;
        }
        default:
            return false;
    }
}

LRESULT Form::message(UINT msg, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // The frame sees every message first and calls DefDlgProcW for what it passes on to default
    // handling.
    const auto by_default = [this](UINT message, WPARAM first, LPARAM second) {
        return DefDlgProcW(handle_, message, first, second);
    };
    if (frame_.message(msg, wparam, lparam, result, by_default)) return result;
    if (parent_message(msg, wparam, lparam, result)) return result;
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills everything
        case WM_PAINT: {
            const PaintDc dc(handle_);
            paint(dc.get());
            return 0;
        }
        case WM_PRINTCLIENT:
            paint(reinterpret_cast<HDC>(wparam));
            return 0;
        case WM_TIMER:
            // A timer runs its handler only while enabled and only for its own id.
            for (const auto& timer : timers_)
                if (timer->id_ == wparam && timer->enabled())
                    application_.dispatch(timer->on_timer);
            return 0;
        case WM_CLOSE:
            close();
            return 0;
        case WM_DPICHANGED: {
            // Moved to a monitor of another scaling: where the system suggests, at the new
            // size of the layout.
            const auto& suggested = *reinterpret_cast<const RECT*>(lparam);
            const POINT at{suggested.left, suggested.top};
            // The low word of WM_DPICHANGED's wparam is the new dpi on the horizontal axis.
            scale_to(LOWORD(wparam), &at);
            return 0;
        }
        case WM_ACTIVATE: {
            // Back to this window's own active control, which may have changed meanwhile. The
            // dialog manager gives the focus back to where it was when the window was last
            // hidden; a control chosen by the opening comes first.
            result = DefDlgProcW(handle_, msg, wparam, lparam);
            // DefDlgProcW restores the focus first; apply_focus then replaces it with this form's
            // own choice.
            if (opening_choice_) active_ = opening_choice_;
            // The focus is applied only when the window is being activated and is not minimized (a
            // nonzero high word).
            if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) apply_focus();
            return result;
        }
        default:
            return DefDlgProcW(handle_, msg, wparam, lparam);
    }
}

LRESULT CALLBACK Form::window_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) noexcept {
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE find no Form and go to DefDlgProcW.
    if (msg == WM_NCCREATE) {
        self = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->handle_ = window;
    }
    const auto by_default = [&] { return DefDlgProcW(window, msg, wparam, lparam); };
    if (!self) return by_default();
    // The pointer and handle_ are cleared after the default handling, so later messages and the
    // destructor leave the gone window alone.
    if (msg == WM_NCDESTROY) {
        const LRESULT result = by_default();
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
        return result;
    }
    // Every other message runs through the application's guard; the second lambda gives the answer
    // when the first one fails.
    return self->application_.guard([&] { return self->message(msg, wparam, lparam); },
                                    [&] { return answer_failed_message(window, msg, by_default); });
}

}  // namespace toolkit
