// The open list of a long drop-down list, as the player meets it: no system scroll bar but
// the skin's slim indicator, which follows the keys and the wheel and can be dragged or
// clicked without choosing an item or closing the list.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kit/text.h"
#include "test_support.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/form.h"
#include "toolkit/skin_manager.h"

namespace {

using toolkit::ControlSpec;
using toolkit::layout_dpi;
using toolkit::Property;
using toolkit::Section;
using toolkit::State;

// There are more items than the open list shows, so the list has to scroll.
constexpr int key_count = 40;

const toolkit::FormSpec form_spec{.name = "Keys",
                                  .caption = "Настройка клавиатуры",
                                  .client_width = 240,
                                  .client_height = 200,
                                  .placement = toolkit::Placement::desktop_center};
const std::array controls{ControlSpec{.kind = toolkit::kind_of<toolkit::ComboBox>,
                                      .name = "sComboBox1",
                                      .left = 40,
                                      .top = 16,
                                      .width = 97,
                                      .height = 21,
                                      .tab_order = 0,
                                      .face = skin::Color{26, 26, 26},
                                      .text_color = skin::Color{128, 128, 128}}};

using test::settle;

class DropDownListTest : public testing::Test {
  protected:
    // Members initialise in declaration order, so combo looks its control up in a form that is
    // already built.
    DropDownListTest()
        : application(fakes.boxes),
          skin(toolkit::SkinManager::from_resource(L"SKIN")),
          form(application, form_spec, controls),
          combo(form.get<toolkit::ComboBox>("sComboBox1")) {
        application.set_skin(skin);
        application.create_form(form);
        // Items run from KEY0 to KEY39. Item 0 is selected before on_change is set, so that first
        // selection is not counted in changes.
        for (int key = 0; key < key_count; ++key) combo.add_item("KEY" + std::to_string(key));
        combo.set_item_index(0);
        combo.on_change = [this] { ++changes; };
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        // GetComboBoxInfo gives the drop-down list's own window, which the tests scroll, query and
        // read pixels from directly.
        GetComboBoxInfo(combo.handle(), &info);
        list = info.hwndList;
        form.show();
        settle();
    }
    // Releases the button, moves the pointer away and closes the list, so a failed test leaves no
    // button held and no list open.
    ~DropDownListTest() override {
        test::mouse_button(false);
        test::mouse_to({1000, 700});
        SendMessageW(combo.handle(), CB_SHOWDROPDOWN, FALSE, 0);
        settle();
    }

    // Opens the list as the player does, with a click on the field.
    void open_list() {
        RECT field{};
        GetWindowRect(combo.handle(), &field);
        const POINT middle{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
        SetForegroundWindow(form.handle());
        test::mouse_to(middle);
        settle();
        HWND under = WindowFromPoint(middle);
        wchar_t under_class[64]{};
        GetClassNameW(under, under_class, 64);
        // The click must land on the field itself. If another window lies at its centre, the
        // failure names that window's class.
        ASSERT_EQ(under, combo.handle())
            << "the field lies under " << kit::text::narrow(under_class);
        test::mouse_button(true);
        test::mouse_button(false);
        settle();
        // The combo box's own dropped state confirms that the click opened the list.
        ASSERT_TRUE(SendMessageW(combo.handle(), CB_GETDROPPEDSTATE, 0, 0));
    }

    // The indicator's track, right of the items inside the list's border, and what shows.
    RECT track() const {
        const auto [window, client] = toolkit::window_rects(list);
        // The track runs from the client area's right edge to the window's right edge less one
        // pixel, over the client height.
        return {client.right, client.top, window.right - 1, client.bottom};
    }
    toolkit::ScrollPosition position() const {
        RECT client{};
        GetClientRect(list, &client);
        // visible counts whole rows only. For example, a client 120 pixels high with 16-pixel rows
        // shows 7.
        const auto row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        return {.top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)),
                .visible = client.bottom / row,
                .count = key_count};
    }
    RECT thumb() const { return toolkit::scroll_thumb(track(), position(), layout_dpi); }
    COLORREF shown_at(POINT at) const { return test::window_pixel(list, at); }
    COLORREF color(Property property, State state = State::normal) const {
        return skin.color(toolkit::section_of<toolkit::ComboBox>, property, state);
    }
    // The middle column of the thumb, where it is drawn whatever its margins.
    LONG thumb_column() const { return (track().left + track().right) / 2; }

    test::FakeServices fakes;
    toolkit::Application application;
    toolkit::SkinManager skin;
    toolkit::Form form;
    toolkit::ComboBox& combo;
    HWND list = nullptr;
    int changes = 0;
};

// No pixel of the open list, border included, may look like system drawing. At top 0 the thumb
// starts at the track's top, and the track's last pixel shows the track colour.
TEST_F(DropDownListTest, OpenListShowsTheSkinsIndicatorAndNoSystemScrollBar) {
    open_list();
    EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    const RECT bar = track();
    ASSERT_GE(bar.right - bar.left, 5);

    RECT outer{};
    GetWindowRect(list, &outer);
    test::Canvas shown(outer.right - outer.left, outer.bottom - outer.top);
    shown.copy_screen({outer.left, outer.top});
    for (const COLORREF pixel : shown.pixels()) ASSERT_FALSE(test::is_system_look(pixel));

    ASSERT_EQ(position().top, 0);
    EXPECT_EQ(shown.pixel(thumb_column(), bar.top), color(Property::thumb));
    EXPECT_EQ(shown.pixel(thumb_column(), bar.bottom - 1), color(Property::track));
}

TEST_F(DropDownListTest, IndicatorFollowsTheKeysAndTheWheel) {
    open_list();
    // Forty presses go past the last item, leaving the list scrolled to its end.
    for (int step = 0; step < key_count; ++step)
        SendMessageW(combo.handle(), WM_KEYDOWN, VK_DOWN, 0);
    settle();
    ASSERT_EQ(position().top, position().range());
    EXPECT_EQ(shown_at({thumb_column(), track().bottom - 1}), color(Property::thumb));
    EXPECT_EQ(shown_at({thumb_column(), track().top}), color(Property::track));

    const int before = position().top;
    // One wheel notch up must scroll back, and the thumb must be redrawn at its new place.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    settle();
    EXPECT_LT(position().top, before);
    const RECT moved = thumb();
    EXPECT_LT(moved.bottom, track().bottom);
    EXPECT_EQ(shown_at({thumb_column(), moved.top}), color(Property::thumb));
    // moved.bottom is one past the thumb, so the track colour shows there.
    EXPECT_EQ(shown_at({thumb_column(), moved.bottom}), color(Property::track));
}

TEST_F(DropDownListTest, DraggingOrClickingTheIndicatorScrollsWithoutChoosingOrClosing) {
    open_list();
    const RECT start = thumb();
    // Hovering over the thumb's middle draws it hot and pressing draws it pressed. Dragging 40
    // pixels below the track then clamps the list at its last position.
    test::mouse_to(test::window_to_screen(list, {thumb_column(), (start.top + start.bottom) / 2}));
    settle();
    EXPECT_EQ(shown_at({thumb_column(), start.top}), color(Property::thumb, State::hot));
    test::mouse_button(true);
    settle();
    EXPECT_EQ(shown_at({thumb_column(), start.top}), color(Property::thumb, State::pressed));
    test::mouse_to(test::window_to_screen(list, {thumb_column(), track().bottom + 40}));
    settle();
    test::mouse_button(false);
    settle();
    EXPECT_EQ(position().top, position().range());
    EXPECT_EQ(shown_at({thumb_column(), track().bottom - 1}), color(Property::thumb));

    // A click on the track above the thumb goes up a page.
    test::mouse_to(test::window_to_screen(list, {thumb_column(), track().top + 2}));
    settle();
    test::mouse_button(true);
    test::mouse_button(false);
    settle();
    // One page is the number of visible rows, counted back from the end position.
    EXPECT_EQ(position().top, position().range() - position().visible);

    // The list is still open, item 0 is still chosen, and on_change never ran.
    EXPECT_TRUE(SendMessageW(combo.handle(), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(combo.item_index(), 0);
    EXPECT_EQ(changes, 0);
}

// Checks scroll_thumb and scroll_top_for_thumb against each other on a track 104 pixels high.
TEST(ScrollThumb, DraggedThumbLandsOnTheRowItShowsAndEmptyWhenAllRowsShow) {
    const RECT track{100, 1, 107, 105};
    struct Case {
        int visible, count;
    };
    for (const Case& c : {Case{8, 124}, Case{8, 9}, Case{8, 40}}) {
        SCOPED_TRACE(c.count);
        toolkit::ScrollPosition position{.top = 0, .visible = c.visible, .count = c.count};
        const RECT first = toolkit::scroll_thumb(track, position, layout_dpi);
        EXPECT_EQ(first.top, track.top);
        EXPECT_GE(first.bottom - first.top, 12);  // big enough to take hold of
        // Let go anywhere, the thumb stays where it was let go; with fewer rows than
        // pixels to travel, each row has a place of its own.
        const LONG travel = (track.bottom - track.top) - (first.bottom - first.top);
        // When range() exceeds travel, several tops share one thumb place. Then only the thumb's
        // return to the same pixel is checked, not the row.
        const bool row_per_place = position.range() <= travel;
        for (int top = 0; top <= position.range(); ++top) {
            position.top = top;
            const RECT thumb = toolkit::scroll_thumb(track, position, layout_dpi);
            toolkit::ScrollPosition dropped = position;
            dropped.top = toolkit::scroll_top_for_thumb(track, position, thumb.top, layout_dpi);
            EXPECT_EQ(toolkit::scroll_thumb(track, dropped, layout_dpi).top, thumb.top) << top;
            if (row_per_place) {
                EXPECT_EQ(dropped.top, top);
            }
        }
        // After the loop top equals range(), so the thumb must end flush with the track's bottom.
        EXPECT_EQ(toolkit::scroll_thumb(track, position, layout_dpi).bottom, track.bottom);
        // Dragged beyond either end, the thumb stops there.
        EXPECT_EQ(toolkit::scroll_top_for_thumb(track, position, -500, layout_dpi), 0);
        EXPECT_EQ(toolkit::scroll_top_for_thumb(track, position, 500, layout_dpi),
                  position.range());
    }
    // With no more rows than fit, nothing scrolls and the thumb comes back empty.
    for (const int count : {0, 5, 8}) {
        const RECT thumb =
            toolkit::scroll_thumb(track, {.top = 0, .visible = 8, .count = count}, layout_dpi);
        EXPECT_TRUE(IsRectEmpty(&thumb)) << count;
    }
}

}  // namespace
