/*
 * Keeps a radio button's or check box's checked state, draws it with the skin, and answers the
 * button messages a dialog sends. Every change of state passes through apply_checked. For a radio
 * button, that unchecks the other radio buttons of the same parent and gives the Tab stop to the
 * checked one. A user's click toggles or chooses, then dispatches on_click, while set_checked and
 * BM_SETCHECK run no handler.
 */
#include "toolkit/toggle_button.h"

#include "kit/text.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/group_box.h"
#include "toolkit/skin_manager.h"

namespace toolkit {

ToggleButton::ToggleButton(Form& form, const ControlSpec& spec, int id)
    : ButtonControl(form, spec, id), checked_(spec.checked) {}

void ToggleButton::created() {
    ButtonControl::created();
    // Applies the state from the spec again now that the window exists, so the Tab stop style
    // matches it.
    apply_checked(checked_);
}

void ToggleButton::set_checked(bool checked) {
    apply_checked(checked);
}

void ToggleButton::apply_checked(bool checked) {
    checked_ = checked;
    if (kind() == kind_of<RadioButton>) {
        if (checked) {
            for (const auto& control : form().controls()) {
                auto* other = dynamic_cast<ToggleButton*>(control.get());
                // Each sibling is applied with false, so it unchecks without visiting the others
                // in turn.
                if (other && other != this && other->kind() == kind_of<RadioButton> &&
                    other->parent() == parent())
                    other->apply_checked(false);
            }
        }
        // As in any dialog: Tab reaches a group of radio buttons at its checked one.
        if (handle()) {
            LONG style = GetWindowLongW(handle(), GWL_STYLE);
            style = checked ? style | WS_TABSTOP : style & ~WS_TABSTOP;
            SetWindowLongW(handle(), GWL_STYLE, style);
        }
    }
    invalidate();
}

void ToggleButton::click() {
    if (kind() == kind_of<RadioButton>) {
        if (checked_) return;  // no change, no handler
        apply_checked(true);
    } else {
        apply_checked(!checked_);
    }
    // The state has already changed by the time on_click is handed to the application.
    form().application().dispatch(on_click);
}

void ToggleButton::draw(const DRAWITEMSTRUCT& item) {
    ButtonLook look = button_look(item);
    look.checked = checked_;
    // A toggle with a parent draws over the group box section's face; one without a parent draws
    // over the form's face.
    look.background = parent() ? section_of<GroupBox> : Section::form;
    form().application().skin().paint_toggle(item.hDC, item.rcItem, kit::text::widen(caption()),
                                             *kind()->section, look);
}

std::optional<LRESULT> ToggleButton::message(UINT msg, WPARAM wparam, LPARAM) {
    track_hot(msg);
    const bool radio = kind() == kind_of<RadioButton>;
    switch (msg) {
        case WM_GETDLGCODE:
            return radio ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
        case BM_GETCHECK:
            return checked_ ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any wparam other than BST_CHECKED unchecks, BST_INDETERMINATE included.
            set_checked(wparam == BST_CHECKED);
            return 0;
        case BM_SETSTYLE:
            return 0;  // stays owner-drawn
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFOCUS: {
            // An arrow key that moves to another radio button of the group chooses it, as
            // the player's choice; a mouse click chooses it through its own click.
            const Control* previous = form().find_control(reinterpret_cast<HWND>(wparam));
            const bool from_sibling = previous && previous != this &&
                                      previous->kind() == kind_of<RadioButton> &&
                                      previous->parent() == parent();
            // Only an unchecked radio button reached from a sibling radio button is chosen; focus
            // that comes from another control, for example by Tab, chooses nothing.
            if (radio && !checked_ && from_sibling && !(GetKeyState(VK_LBUTTON) & 0x8000)) click();
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace toolkit
