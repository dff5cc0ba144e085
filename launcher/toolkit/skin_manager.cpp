/*
 * Resolves parsed skin data into colours by section, property and state, and paints every skinned
 * part of the toolkit with GDI: buttons, toggles, group boxes, labels, combo boxes and their
 * items, window frames, caption buttons and scroll indicators. The constructor resolves each
 * required colour once into colors_, so that painting only looks colours up. Brushes are made on
 * first use, one per colour, and kept in brushes_. static_asserts tie the names of properties and
 * states to their enums, and a section or property name that the toolkit lacks throws logic_error
 * at construction. Lengths are in 96-dpi layout pixels, scaled to each look's dpi as they are
 * drawn.
 */
#include "toolkit/skin_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/controls.h"
#include "toolkit/dpi.h"
#include "toolkit/picture.h"

namespace toolkit {
namespace {

// The property names the skin text uses, in the order of Property.
constexpr std::array<std::string_view, 14> property_names{
    "face",  "text", "border",    "focus",  "arrow", "glyph", "mark",
    "frame", "list", "selection", "button", "close", "track", "thumb"};

template <class Enum>
constexpr std::size_t index(Enum value) {
    // An enumerator's underlying value, used as an index into the name tables and the per-state
    // colour arrays.
    return static_cast<std::size_t>(value);
}

// Property and State follow their tables of names; each section is named by its control
// class.
static_assert(property_names.size() == index(Property::thumb) + 1 &&
              property_names[index(Property::face)] == "face" &&
              property_names[index(Property::text)] == "text" &&
              property_names[index(Property::border)] == "border" &&
              property_names[index(Property::focus)] == "focus" &&
              property_names[index(Property::arrow)] == "arrow" &&
              property_names[index(Property::glyph)] == "glyph" &&
              property_names[index(Property::mark)] == "mark" &&
              property_names[index(Property::frame)] == "frame" &&
              property_names[index(Property::list)] == "list" &&
              property_names[index(Property::selection)] == "selection" &&
              property_names[index(Property::button)] == "button" &&
              property_names[index(Property::close)] == "close" &&
              property_names[index(Property::track)] == "track" &&
              property_names[index(Property::thumb)] == "thumb");

static_assert(skin::state_names[index(State::normal)] == "normal" &&
              skin::state_names[index(State::hot)] == "hot" &&
              skin::state_names[index(State::pressed)] == "pressed" &&
              skin::state_names[index(State::focused)] == "focused" &&
              skin::state_names[index(State::disabled)] == "disabled" &&
              skin::state_names[index(State::default_button)] == "default" &&
              skin::state_names[index(State::selected)] == "selected" &&
              skin::state_names[index(State::checked)] == "checked" &&
              skin::state_names[index(State::inactive)] == "inactive");

template <class Enum, std::size_t count>
Enum from_name(const std::array<std::string_view, count>& names, std::string_view name) {
    // A name's position in the table is its enumerator. An unknown name throws std::logic_error,
    // not skin::SkinError, so from_resource does not reword it.
    const auto found = std::ranges::find(names, name);
    if (found == names.end())
        throw std::logic_error("the toolkit has no name " + std::string(name) + " of the skin");
    return static_cast<Enum>(found - names.begin());
}

// In layout pixels, as every length below.
constexpr int glyph_size = 13;
// The width of the arrow button at a combo box's right end, taken out of its field.
constexpr int combo_arrow_width = 17;

// The first state that applies, in order of precedence.
State button_state(const ButtonLook& look) {
    // Each test outranks those below it: a hot default button shows hot, and a disabled pressed
    // button shows disabled.
    if (look.disabled) return State::disabled;
    if (look.pressed) return State::pressed;
    if (look.hot) return State::hot;
    if (look.focused) return State::focused;
    if (look.default_button) return State::default_button;
    return State::normal;
}

}  // namespace

// Every colour the toolkit draws with is a required one: each bare property of that table
// is resolved here in every state, a state without a colour falling back to the property.
SkinManager::SkinManager(skin::SkinData data) : data_(std::move(data)) {
    for (const skin::RequiredColor& required : skin::required_colors()) {
        // Entries that name a state are skipped; the loop below already fills every state of the
        // property from its bare entry.
        if (!required.state.empty()) continue;
        const auto section = Section::named(required.section);
        if (!section)
            throw std::logic_error("the toolkit has no section " + std::string(required.section));
        const auto property = from_name<Property>(property_names, required.property);
        // operator[] creates the slot, which is then filled for each state in the order of
        // skin::state_names.
        StateColors& states = colors_[{*section, property}];
        for (std::size_t state = 0; state < skin::state_names.size(); ++state)
            states[state] =
                data_.color(required.section, required.property, skin::state_names[state])
                    .colorref();
    }
}

SkinManager SkinManager::from_text(std::string_view text) {
    return SkinManager(skin::SkinData::parse(text));
}

SkinManager SkinManager::from_resource(std::wstring_view name) {
    const auto bytes = resource_bytes(name);
    try {
        // The resource's bytes are read as text. Only parse errors are reworded with a prefix, so
        // the message shows that they come from the program's own skin; other exceptions pass
        // through unchanged.
        return from_text({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const skin::SkinError& error) {
        throw skin::SkinError("The skin carried by the program cannot be used: " +
                              std::string(error.what()));
    }
}

COLORREF SkinManager::color(Section section, Property property, State state) const {
    // Colours are keyed by section and property, and then indexed by state.
    const auto found = colors_.find({section, property});
    // Only colours of the table above are asked for; magenta shows a slip at a glance.
    if (found == colors_.end()) return RGB(255, 0, 255);
    return found->second[index(state)];
}

HBRUSH SkinManager::brush(COLORREF color) {
    // One brush per distinct COLORREF, made on the first request. The manager keeps the handle, so
    // callers use it without deleting it.
    auto& slot = brushes_[color];
    if (!slot) slot.reset(CreateSolidBrush(color));
    return slot.get();
}

void SkinManager::fill(HDC dc, const RECT& area, COLORREF color) {
    FillRect(dc, &area, brush(color));
}

void SkinManager::frame(HDC dc, const RECT& area, COLORREF color, int thickness) {
    RECT ring = area;
    // Draws thickness nested one-pixel rings inward: thickness 2 on {0,0,10,10} draws {0,0,10,10}
    // and then {1,1,9,9}. Thickness 0 draws nothing.
    for (int line = 0; line < thickness; ++line) {
        FrameRect(dc, &ring, brush(color));
        InflateRect(&ring, -1, -1);
    }
}

void SkinManager::paint_background(HDC dc, const RECT& area, Section section) {
    fill(dc, area, color(section, Property::face));
}

void SkinManager::paint_button(HDC dc, const RECT& area, std::wstring_view caption,
                               const ButtonLook& look) {
    // Layers in order: face, border, the default ring one pixel inside it, the focus rectangle
    // three pixels in, then the caption.
    const auto px = [&look](int length) { return scaled(length, look.dpi); };
    const State state = button_state(look);
    fill(dc, area, color(section_of<Button>, Property::face, state));
    // The focused border wins over hot, so the keyboard focus stays visible under the mouse.
    State border_state = state;
    if (!look.disabled && look.focused) border_state = State::focused;
    frame(dc, area, color(section_of<Button>, Property::border, border_state), px(1));
    if (look.default_button && !look.disabled) {
        RECT inner = area;
        InflateRect(&inner, -px(1), -px(1));
        frame(dc, inner, color(section_of<Button>, Property::border, State::default_button), px(1));
    }
    if (look.focused && !look.disabled) {
        RECT focus = area;
        InflateRect(&focus, -px(3), -px(3));
        frame(dc, focus, color(section_of<Button>, Property::focus), px(1));
    }
    RECT text = area;
    // The caption moves one pixel down and right while pressed, so the button looks pushed.
    if (look.pressed) OffsetRect(&text, px(1), px(1));
    SetBkMode(dc, TRANSPARENT);
    // Hot and pressed do not change the text colour; only disabled does.
    SetTextColor(dc, color(section_of<Button>, Property::text,
                           look.disabled ? State::disabled : State::normal));
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void SkinManager::paint_toggle(HDC dc, const RECT& area, std::wstring_view caption, Section section,
                               const ButtonLook& look) {
    const auto px = [&look](int length) { return scaled(length, look.dpi); };
    paint_background(dc, area, look.background);
    const int size = px(glyph_size);
    // The glyph is centred vertically at the left edge: an area 17 high with a 13-pixel glyph puts
    // its top 2 pixels down.
    const int top = area.top + (area.bottom - area.top - size) / 2;
    const RECT glyph{area.left, top, area.left + size, top + size};
    State state = button_state(look);
    // The border shows focus over hot or pressed, while the glyph's face keeps the plain button
    // state.
    if (!look.disabled && look.focused) state = State::focused;
    const COLORREF border = color(section, Property::border, state);
    const COLORREF face = color(section, Property::glyph, button_state(look));
    const COLORREF mark =
        color(section, Property::mark, look.disabled ? State::disabled : State::checked);

    // A circle drawn with the DC pen in the border colour and filled with the face brush; when
    // checked, a dot inset four pixels on each side.
    if (section == section_of<RadioButton>) {
        Selected pen(dc, GetStockObject(DC_PEN));
        Selected fill_brush(dc, brush(face));
        SetDCPenColor(dc, border);
        Ellipse(dc, glyph.left, glyph.top, glyph.right, glyph.bottom);
        if (look.checked) {
            Selected mark_brush(dc, brush(mark));
            SetDCPenColor(dc, mark);
            Ellipse(dc, glyph.left + px(4), glyph.top + px(4), glyph.right - px(4),
                    glyph.bottom - px(4));
        }
    } else {
        fill(dc, glyph, face);
        frame(dc, glyph, border, px(1));
        if (look.checked) {
            // A tick of two strokes, two layout pixels thick.
            Selected pen(dc, GetStockObject(DC_PEN));
            SetDCPenColor(dc, mark);
            // Each pass draws the same tick one pixel lower, so the strokes come out px(2) pixels
            // thick.
            for (int thick = 0; thick < px(2); ++thick) {
                const POINT tick[] = {{glyph.left + px(3), glyph.top + px(5) + thick},
                                      {glyph.left + px(5), glyph.top + px(7) + thick},
                                      {glyph.left + px(10), glyph.top + px(2) + thick}};
                Polyline(dc, tick, 3);
            }
        }
    }

    RECT text{glyph.right + px(4), area.top, area.right, area.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc,
                 color(section, Property::text, look.disabled ? State::disabled : State::normal));
    // DT_CALCRECT measures the caption's width and height without drawing it; the focus rectangle
    // is built from the result.
    RECT measured = text;
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &measured,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (look.focused && !look.disabled) {
        const int height = measured.bottom - measured.top;
        // The same vertical centring that DT_VCENTER gives the caption, so the focus rectangle
        // sits around the text.
        const int text_top = area.top + (area.bottom - area.top - height) / 2;
        RECT focus{text.left - px(2), text_top - px(1),
                   std::min<LONG>(measured.right + px(2), area.right), text_top + height + px(1)};
        frame(dc, focus, color(section, Property::focus), px(1));
    }
}

void SkinManager::paint_group_box(HDC dc, const RECT& area, std::wstring_view caption,
                                  bool disabled, int dpi) {
    const auto px = [dpi](int length) { return scaled(length, dpi); };
    fill(dc, area, color(section_of<GroupBox>, Property::face));
    TEXTMETRICW metrics{};
    // The metrics come from the font currently selected into dc, so the caller must select the
    // caption font first.
    GetTextMetricsW(dc, &metrics);
    RECT box = area;
    // The frame line starts half a text height down, so the caption sits across the top edge.
    box.top += metrics.tmHeight / 2;
    frame(dc, box, color(section_of<GroupBox>, Property::frame), px(1));
    if (caption.empty()) return;
    RECT text{area.left + px(8), area.top, area.right - px(8), area.top + metrics.tmHeight};
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    RECT gap = text;
    // Two pixels of face on each side of the caption cut the frame line behind the text.
    InflateRect(&gap, px(2), 0);
    fill(dc, gap, color(section_of<GroupBox>, Property::face));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color(section_of<GroupBox>, Property::text,
                           disabled ? State::disabled : State::normal));
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

void SkinManager::paint_label(HDC dc, const RECT& area, std::wstring_view caption,
                              bool right_aligned, bool disabled) {
    // Nothing is filled behind the text, so the parent's background and any picture painted under
    // the label show through.
    RECT text = area;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(
        dc, color(section_of<Label>, Property::text, disabled ? State::disabled : State::normal));
    DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &text,
              (right_aligned ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_NOPREFIX);
}

void SkinManager::paint_combo(HDC dc, const RECT& area, std::wstring_view text,
                              const ComboLook& look) {
    State border_state = State::normal;
    // Border precedence: disabled, then focused or dropped down, then hot, then normal.
    if (look.disabled)
        border_state = State::disabled;
    else if (look.focused || look.dropped)
        border_state = State::focused;
    else if (look.hot)
        border_state = State::hot;
    const auto px = [&look](int length) { return scaled(length, look.dpi); };
    RECT inside = area;
    // The field and the arrow button sit one pixel inside the border, which is drawn last, over
    // them.
    InflateRect(&inside, -px(1), -px(1));
    RECT field = inside;
    field.right -= px(combo_arrow_width);
    paint_combo_field(dc, field, text, look);

    RECT button{field.right, inside.top, inside.right, inside.bottom};
    const State face_state = look.disabled ? State::disabled
                             : look.hot    ? State::hot
                                           : State::normal;
    // A face from the look replaces the skin's face on the button as well as on the field.
    fill(dc, button, look.face.value_or(color(section_of<ComboBox>, Property::face, face_state)));
    // A small downward triangle in the middle of the button.
    const int middle_x = (button.left + button.right) / 2;
    const int middle_y = (button.top + button.bottom) / 2;
    // At 96 dpi the triangle is 8 pixels wide and 4 high, centred in the button.
    const POINT arrow[] = {{middle_x - px(4), middle_y - px(2)},
                           {middle_x + px(4), middle_y - px(2)},
                           {middle_x, middle_y + px(2)}};
    const COLORREF arrow_color = color(section_of<ComboBox>, Property::arrow, face_state);
    Selected pen(dc, GetStockObject(DC_PEN));
    Selected arrow_brush(dc, brush(arrow_color));
    SetDCPenColor(dc, arrow_color);
    Polygon(dc, arrow, 3);
    frame(dc, area, color(section_of<ComboBox>, Property::border, border_state), px(1));
}

void SkinManager::paint_combo_field(HDC dc, const RECT& area, std::wstring_view text,
                                    const ComboLook& look) {
    const auto px = [&look](int length) { return scaled(length, look.dpi); };
    const State state = look.disabled ? State::disabled : look.hot ? State::hot : State::normal;
    fill(dc, area, look.face.value_or(color(section_of<ComboBox>, Property::face, state)));
    RECT inner = area;
    // The text starts three pixels in and ends in an ellipsis when it does not fit.
    inner.left += px(3);
    SetBkMode(dc, TRANSPARENT);
    const COLORREF text_color =
        look.disabled ? color(section_of<ComboBox>, Property::text, State::disabled)
                      : look.text.value_or(color(section_of<ComboBox>, Property::text));
    SetTextColor(dc, text_color);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &inner,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // No focus rectangle while the list is dropped down; the border already shows focus.
    if (look.focused && !look.dropped && !look.disabled) {
        RECT focus = area;
        InflateRect(&focus, -px(1), -px(1));
        frame(dc, focus, color(section_of<ComboBox>, Property::focus), px(1));
    }
}

void SkinManager::paint_combo_item(HDC dc, const RECT& area, std::wstring_view text, bool selected,
                                   const ComboLook& look) {
    // A selected item ignores the look's face and text overrides and always uses the skin's
    // selection colours.
    fill(dc, area,
         selected ? color(section_of<ComboBox>, Property::selection)
                  : look.face.value_or(color(section_of<ComboBox>, Property::list)));
    RECT inner = area;
    inner.left += scaled(3, look.dpi);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected ? color(section_of<ComboBox>, Property::text, State::selected)
                              : look.text.value_or(color(section_of<ComboBox>, Property::text)));
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &inner,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void SkinManager::paint_frame(HDC dc, const FrameLayout& layout, std::wstring_view title,
                              HICON icon, HFONT title_font, const FrameLook& look) {
    const auto px = [&look](int length) { return scaled(length, look.dpi); };
    // All layout rectangles are in window coordinates; an inactive window uses the inactive state
    // throughout.
    const State activation = look.active ? State::normal : State::inactive;
    fill(dc, layout.window, color(Section::caption, Property::face, activation));
    frame(dc, layout.window, color(Section::caption, Property::border, activation), px(1));
    if (icon && !IsRectEmpty(&layout.icon))
        DrawIconEx(dc, layout.icon.left, layout.icon.top, icon,
                   layout.icon.right - layout.icon.left, layout.icon.bottom - layout.icon.top, 0,
                   nullptr, DI_NORMAL);

    RECT text = layout.caption;
    // The title runs from the icon's right edge, or from the caption's left when there is no icon,
    // to the minimize button, or to the close button when there is none, with four pixels of
    // margin at each end.
    text.left = (IsRectEmpty(&layout.icon) ? text.left : layout.icon.right) + px(4);
    text.right = (IsRectEmpty(&layout.minimize) ? layout.close.left : layout.minimize.left) - px(4);
    // When the buttons and icon leave no room, no title is drawn.
    if (text.right > text.left) {
        Selected font(dc, title_font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, color(Section::caption, Property::text, activation));
        DrawTextW(dc, title.data(), static_cast<int>(title.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (!IsRectEmpty(&layout.minimize))
        paint_caption_button(dc, layout.minimize, CaptionButton::minimize, look);
    if (!IsRectEmpty(&layout.close))
        paint_caption_button(dc, layout.close, CaptionButton::close, look);
}

void SkinManager::paint_caption_button(HDC dc, const RECT& area, CaptionButton button,
                                       const FrameLook& look) {
    // Pressed outranks hot.
    const State state = look.pressed == button ? State::pressed
                        : look.hot == button   ? State::hot
                                               : State::normal;
    const Property face = button == CaptionButton::close ? Property::close : Property::button;
    fill(dc, area, color(Section::caption, face, state));
    // Any hot or pressed button gets the hot glyph colour; otherwise the glyph follows the
    // window's activation.
    const State glyph_state = state != State::normal ? State::hot
                              : look.active          ? State::normal
                                                     : State::inactive;
    const COLORREF glyph = color(Section::caption, Property::glyph, glyph_state);

    // The mark: a square of a little over half the button's height, in its middle, moved
    // by a pixel while pressed like a push button's caption.
    const auto px = [&look](int length) { return scaled(length, look.dpi); };
    // Half the button's height, at least four layout pixels, made odd by the OR so the mark has a
    // middle pixel: a button 21 high at 96 dpi gives 10, then 11.
    const LONG size = std::max<LONG>((area.bottom - area.top) / 2, px(4)) | 1;
    LONG left = (area.left + area.right - size) / 2;
    LONG top = (area.top + area.bottom - size) / 2;
    if (state == State::pressed) left += px(1), top += px(1);
    if (button == CaptionButton::minimize) {
        // The minimize mark is just the bottom two pixels of the square.
        const RECT bar{left, top + size - px(2), left + size, top + size};
        fill(dc, bar, glyph);
        return;
    }
    // A cross of two strokes, two layout pixels thick.
    Selected pen(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, glyph);
    // Each pass draws both diagonals once more, shifted by one pixel, for a stroke px(2) thick.
    for (int thick = 0; thick < px(2); ++thick) {
        const POINT falling[] = {{left + thick, top}, {left + size, top + size - thick}};
        const POINT rising[] = {{left + thick, top + size - 1}, {left + size, top - 1 + thick}};
        Polyline(dc, falling, 2);
        Polyline(dc, rising, 2);
    }
}

void SkinManager::paint_scroll_indicator(HDC dc, const RECT& track, const ScrollPosition& position,
                                         State thumb, int dpi) {
    fill(dc, track, color(section_of<ComboBox>, Property::track));
    // An empty thumb, with nothing to scroll, leaves just the track.
    RECT shown = scroll_thumb(track, position, dpi);
    if (IsRectEmpty(&shown)) return;
    InflateRect(&shown, -scaled(1, dpi), 0);  // a little air on both sides of the thumb
    fill(dc, shown, color(section_of<ComboBox>, Property::thumb, thumb));
}

}  // namespace toolkit
