// The action table as the user sees and handles it, in the whole App: the rows and what
// they show, the playing row, selection and editing, drag and drop, the context menu,
// the remove button and the empty-list hint.

#include "app_fixture.h"

#include "app/table_layout.h"
#include "app/theme.h"
#include "support/action_builders.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pentilay::testing {
namespace {

// The table's geometry in the default 1100 x 700 window: the central panel's margin is
// 8, the value column starts min(0.32 x 1084, 300) into the card, rows 1 inside it.
constexpr float table_left = 8;
constexpr float row_left = table_left + 1;
// 0.32 x 1084 is 346.88, so the limit of 300 decides and the values start at 308.
constexpr float value_x = table_left + 300;

// Drives the running App through ui and reads the outcome from three places: what the last frame
// drew, the engine's action list and the App's own state. Lists of numbered waits make a
// reordering visible, because the ms of an action keep telling where it came from.
class ActionTableTest : public AppFixture {
protected:
    // Waits of 1, 2, 3 ... ms: each row tells which action it shows.
    static State numbered_waits(std::size_t count) {
        State state = ready_state();
        for (std::size_t i = 0; i < count; ++i) state.actions.push_back(wait(i + 1));
        return state;
    }
    // The helpers below read what the last frame drew, so frames must have run before a test can
    // look for a row.
    void start_with(State state) {
        start(std::move(state));
        ui->frames(2);
    }

    // The row items the last frame drew; their labels begin with the row number.
    std::vector<UiItem> drawn_rows() const {
        // The results are copies: a UiItem kept from here goes on holding the place it had in that
        // frame, even when later frames scroll or reorder the rows.
        std::vector<UiItem> rows;
        for (const UiItem& item : ui->all_items()) {
            // A leading digit tells a row from the panel's other items, such as the "row-trash"
            // button.
            if (item.window.starts_with("central_panel") && !item.label.empty() && std::isdigit(item.label[0]))
                rows.push_back(item);
        }
        return rows;
    }
    UiItem row(std::size_t index) const {
        // The space after the number matters: without it, a search for row 1 would also match the
        // labels of rows 10 to 19.
        const std::string prefix = std::to_string(index + 1) + " ";
        for (const UiItem& item : drawn_rows())
            if (item.label.starts_with(prefix)) return item;
        // A row scrolled out of view has no item, so asking for it ends the test with its index,
        // counted from 0; row_drawn is for tests where that is a valid outcome.
        throw UiDriverError("row " + std::to_string(index) + " is not drawn");
    }
    bool row_drawn(std::size_t index) const {
        const std::string prefix = std::to_string(index + 1) + " ";
        const std::vector<UiItem> rows = drawn_rows();
        return std::any_of(rows.begin(), rows.end(), [&](const UiItem& item) { return item.label.starts_with(prefix); });
    }
    // The row's fill, away from its texts and icons.
    Color fill_of(const UiItem& item) const { return ui->fill_at(ImVec2(item.rect.Max.x - 90, item.rect.Min.y + 4)); }

    // The ms of each Wait in the list, in order.
    std::vector<std::uint64_t> wait_order() const {
        // Reads under the list's lock and takes only the numbers out. std::get throws for another
        // kind of action, so this suits lists made of waits alone.
        return engine->actions.with_locked([](const ActionList& actions) {
            std::vector<std::uint64_t> order;
            for (const Action& action : actions) order.push_back(std::get<Action::Wait>(action.value).ms);
            return order;
        });
    }
    // The expected order after a drag. The target index counts in the list without the moved
    // value: from 2 to 5, the list 1 2 3 4 5 6 7 becomes 1 2 4 5 6 3 7.
    static std::vector<std::uint64_t> moved(std::vector<std::uint64_t> order, std::size_t from, std::size_t to) {
        const std::uint64_t value = order[from];
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), value);
        return order;
    }
};

TEST_F(ActionTableTest, TheCardHasAHeaderOfItsThreeColumns) {
    start_with(numbered_waits(3));
    const ThemePalette p = current_palette();
    // The card begins 12 below the top of the panel's window. Its header is 36 high with a line of
    // 1 under it, which puts the header's centre at 18 and the first row at 37.
    const float top = ImGui::FindWindowByName("central_panel")->Rect().Min.y + 12;
    const float centre = top + 18;
    // Each label from its column's left edge, and nothing before it.
    struct Column {
        float x;
        const char* label;
    };
    for (const Column& c : {Column{table_left + 12, "#"}, Column{table_left + 52, "Action"}, Column{value_x, "Value"}}) {
        SCOPED_TRACE(c.label);
        // Only the beginning is compared, because the box can reach into the next column: the one
        // for "#" runs from 19 to 80, and "Action" starts at 60.
        EXPECT_EQ(ui->text_in(ImRect(c.x - 1, top + 2, c.x + 60, top + 34)).substr(0, std::strlen(c.label)), c.label);
        // The strip ends 1 before the label's edge. Together with the text found right of it, its
        // being empty pins down where the label starts.
        EXPECT_EQ(ui->text_in(ImRect(c.x - 6, centre - 4, c.x - 1, centre + 4)), "");
        EXPECT_EQ(ui->text_colours(ImRect(c.x - 1, top + 2, c.x + 20, top + 34)), std::vector<Color>{p.text});
    }
    // At 700 the points lie well right of the "Value" label and of the short texts in the rows, so
    // the fill is read and not a letter.
    EXPECT_EQ(ui->fill_at(ImVec2(700, top + 4)), p.control) << "the header";
    EXPECT_EQ(ui->fill_at(ImVec2(700, top + 37 + 4)), p.surface) << "the body";
    EXPECT_EQ(row(0).rect.Min.y, top + 37) << "the rows start under the header's line";
}

TEST_F(ActionTableTest, RowsShowNumberKindAndSummaryAndOnlyTheVisibleOnesAreDrawn) {
    // A list this long makes the cost of drawing visible: the number of row items must follow the
    // height of the window, not the length of the list.
    start_with(numbered_waits(100'000));
    const std::vector<UiItem> rows = drawn_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 20u) << "a screenful of rows, not the whole list";
    EXPECT_EQ(row(0).label, "1 Wait 1 ms");
    EXPECT_EQ(row(0).rect.GetHeight(), action_row_height);
    EXPECT_EQ(row(1).rect.Min.y, row(0).rect.Max.y) << "no space between rows";
    const std::string painted = ui->text_in(row(0).rect);
    EXPECT_NE(painted.find("Wait"), std::string::npos) << painted;
    EXPECT_NE(painted.find("1 ms"), std::string::npos) << painted;

    // Far down the list: the selected row in the middle of the view, its neighbours round it.
    app->selected = 76'543;
    // The request holds for one frame, which clears it; left set, it would pull the view back
    // whenever the user scrolls.
    app->scroll_to_selected = true;
    ui->frame();
    EXPECT_FALSE(app->scroll_to_selected);
    // Index 76543 is row 76544, whose wait is 76544 ms: 60000 + 16000 + 544.
    EXPECT_EQ(row(76'543).label, "76544 Wait 1 min 16 s 544 ms");
    // Three rows further up and three further down are drawn too, so the selected row is not at
    // the edge of the view.
    EXPECT_TRUE(row_drawn(76'540) && row_drawn(76'546));
    EXPECT_LE(drawn_rows().size(), 20u);
}

// The texts hold marks with a meaning elsewhere: % for printf, {} for the formatter and ## for
// Dear ImGui, which hides what follows it in a label. They must come through unchanged, while a
// line break, "\r\n" included, becomes one space.
TEST_F(ActionTableTest, UserTextIsDrawnAsItIsOnOneLineAndCutToTheRow) {
    State state = ready_state();
    Action::FindText find;
    find.text = "Total: 100%\r\nof {}";
    // The phrase has 12 characters and is added until the note has at least 400, so it ends at
    // 408, far more than fits into the row.
    std::string long_note;
    while (long_note.size() < 400) long_note += "a long note ";
    state.actions = {Action{Action::Comment{"%s %d {} ##id ###x\nsecond line"}}, Action{find},
                     Action{Action::Comment{long_note}}};
    start_with(std::move(state));

    // The rows report what they show; the headless font paints ASCII only, so the
    // painted text is read where it is ASCII.
    const std::string note_text = "%s %d {} ##id ###x second line";
    EXPECT_TRUE(row(0).label.ends_with(note_text)) << row(0).label;
    EXPECT_EQ(ui->text_in(ImRect(value_x - 2, row(0).rect.Min.y, row(0).rect.Max.x, row(0).rect.Max.y)), note_text)
        << "one line, in the row";
    EXPECT_TRUE(row(1).label.ends_with("\u201CTotal: 100% of {}\u201D \u00B7 searched once \u2192 continue"))
        << row(1).label;

    const UiItem note = row(2);
    EXPECT_TRUE(note.label.starts_with("3 Note a long note a long note")) << note.label;
    // The cut shows as an ellipsis at the end of the label.
    EXPECT_TRUE(note.label.ends_with("\u2026")) << note.label;
    // The remove button is 28 wide and centred 22 from the row's right edge, so it reaches 36
    // inwards; a box ending 44 from the edge leaves 8 between the text and the button.
    const ImRect summary_box(value_x - 2, note.rect.Min.y, note.rect.Max.x - 44, note.rect.Max.y);
    const std::string painted = ui->text_in(ImRect(value_x - 2, note.rect.Min.y, note.rect.Max.x, note.rect.Max.y));
    EXPECT_EQ(painted.find('\n'), std::string::npos) << painted;
    // Reading the narrower box gives the same text as reading the whole row, so nothing is painted
    // in the last 44.
    EXPECT_EQ(ui->text_in(summary_box), painted) << "cut before the room of the remove button";
}

TEST_F(ActionTableTest, LoopBlocksIndentTheirRowsAndFollowEdits) {
    State state = ready_state();
    // depths:        0        1         1                        2        1      0      0 (unmatched)
    state.actions = {loop(2), wait(1), image(OnFound::Block), wait(2), end(), end(), end(), wait(3)};
    start_with(std::move(state));
    // An opener and its end stand at the same depth, and what lies between them one deeper. The
    // seventh action is an end with no opener left: it stays at 0, and so does the wait after it,
    // instead of the depth falling below zero.
    const std::uint32_t depths[] = {0, 1, 1, 2, 1, 0, 0, 0};
    const Color guide = mix_color(current_palette().surface, Color::hex(0x8E5BC9), 0.35f);
    for (std::size_t i = 0; i < std::size(depths); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const ImRect r = row(i).rect;
        // Depth 0 gives 60, the left edge of the header's "Action" label, and each level adds 18.
        // The icon comes first, and the kind name follows 24 further on.
        const float indent = row_left + 51 + 18.0f * static_cast<float>(depths[i]);
        const std::string kind = ui->text_in(ImRect(indent + 24, r.Min.y, indent + 60, r.Max.y));
        EXPECT_FALSE(kind.empty()) << "the kind name starts at its indent";
        EXPECT_EQ(ui->text_in(ImRect(row_left + 30, r.Min.y, indent, r.Max.y)), "") << "and nothing is left of its icon";
        // Level 2 is deeper than any row's guides here, since the greatest depth is 2 and guides
        // exist for levels 0 and 1; looking for it catches one guide too many.
        for (std::uint32_t level = 0; level < 3; ++level) {
            // The guide runs 8 inside its level's indent: at 68 for level 0 and at 86 for level 1.
            const float x = row_left + 51 + 18.0f * static_cast<float>(level) + 8;
            const std::vector<Color> colours = ui->shape_colours(ImRect(x - 1, r.Min.y, x + 1, r.Max.y));
            const bool has_guide = std::find(colours.begin(), colours.end(), guide) != colours.end();
            EXPECT_EQ(has_guide, level < depths[i]) << "guide of level " << level;
        }
    }

    // Closing the open image block one row earlier moves the rows after it out.
    engine->actions.with_locked([](ActionList& actions) { std::swap(actions[3], actions[4]); });
    ui->frame();
    const ImRect r = row(4).rect; // wait(2), now after the image block's end
    const float indent = row_left + 51 + 18;
    EXPECT_NE(ui->text_in(ImRect(indent + 24, r.Min.y, indent + 60, r.Max.y)), "") << "depth 1 now, not 2";
}

// Three conditions decide: a run is going on, it is not a key macro's, and the current index lies
// inside the list. The second and third cases break one of them each, and the view must then stay
// at the top.
TEST_F(ActionTableTest, ThePlayingRowIsHighlightedAndFollowedUnlessAKeyMacroPlays) {
    struct Case {
        const char* name;
        std::int64_t current;
        std::uint64_t key_macro;
        bool highlighted;
    };
    for (const Case& c : {Case{"the main macro", 600, 0, true}, Case{"a key macro", 600, 1, false},
                          Case{"an index past the list", 5000, 0, false}}) {
        SCOPED_TRACE(c.name);
        start_with(numbered_waits(1000));
        // No macro runs here: the test sets the values that the table reads to show a run.
        engine->playing.store(true);
        engine->playing_key_macro.store(c.key_macro);
        engine->current_action.store(c.current);
        ui->frame();
        EXPECT_EQ(row_drawn(600), c.highlighted) << "the view follows the played row";
        if (c.highlighted) {
            EXPECT_EQ(fill_of(row(600)), current_palette().success_tint);
            EXPECT_EQ(fill_of(row(599)), current_palette().surface);
            // A second jump within the same run shows that the view keeps following and does not
            // scroll only when the run begins.
            engine->current_action.store(900);
            ui->frame();
            EXPECT_TRUE(row_drawn(900)) << "every frame";
            EXPECT_EQ(fill_of(row(900)), current_palette().success_tint);
        } else {
            // The rows still in view are checked one by one, so a highlight that landed on a wrong
            // row is noticed too.
            for (const UiItem& item : drawn_rows()) EXPECT_NE(fill_of(item), current_palette().success_tint) << item.label;
        }
        // Each round starts an App of its own, so this round's is put away first.
        reset();
    }
}

TEST_F(ActionTableTest, AClickSelectsAndADoubleClickEditsUnlessBusy) {
    start_with(numbered_waits(10));
    ui->click(row(2));
    EXPECT_EQ(app->selected, std::optional<std::size_t>(2));
    EXPECT_EQ(fill_of(row(2)), current_palette().accent_tint_strong);
    EXPECT_FALSE(app->editor.has_value());

    ui->double_click(row(4));
    ASSERT_TRUE(app->editor.has_value());
    EXPECT_TRUE(app->editor->is_edit);
    EXPECT_EQ(app->editor->index, 4u);
    // The editor is put away by hand, so that finding none further down can only mean that the
    // double click while recording opened none.
    app->editor.reset();
    app->close_editor(false);
    ui->frame();

    // While recording: a click or a double click only selects; no menu, no drag.
    engine->recording.store(true);
    ui->double_click(row(6));
    EXPECT_EQ(app->selected, std::optional<std::size_t>(6));
    EXPECT_FALSE(app->editor.has_value());
    ui->right_click(row(7));
    ui->frame();
    EXPECT_FALSE(ui->has("Duplicate")) << "no context menu while busy";
    // Taken just before the drag, so the comparison covers the drag alone.
    const std::vector<std::uint64_t> before = wait_order();
    ui->drag(row(1), row(5));
    EXPECT_EQ(wait_order(), before) << "no drag while busy";
    EXPECT_FALSE(app->drag_row.has_value());
}

TEST_F(ActionTableTest, ADropMadeInsideAFramePutsTheRowAtTheDropIndexAndSelectsIt) {
    struct Case {
        std::size_t from, to;
    };
    // The cases are a move down, a move up, the whole way from the first row to the last, and a
    // row dropped onto itself, which keeps the order but still selects the row.
    for (const Case& c : {Case{2, 5}, Case{5, 1}, Case{0, 9}, Case{3, 3}}) {
        SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.to));
        start_with(numbered_waits(10));
        const std::vector<std::uint64_t> before = wait_order();
        // The drop is made inside a drawn frame, after the rows let the list go: made
        // under their lock, its own lock would deadlock (a debug build stops at it).
        ui->drag(row(c.from), row(c.to));
        // The outcome is read after one more frame, when the drop has been handled and both
        // drag_row and drop_row are empty again.
        ui->frame();
        EXPECT_EQ(wait_order(), moved(before, c.from, c.to));
        EXPECT_EQ(app->selected, std::optional<std::size_t>(c.to));
        EXPECT_FALSE(app->drag_row.has_value());
        EXPECT_FALSE(app->drop_row.has_value());
        reset();
    }
}

TEST_F(ActionTableTest, ADraggedRowFloatsOnTheForegroundWithTheDropLineWhereItWouldLand) {
    start_with(numbered_waits(10));
    const ThemePalette p = current_palette();
    // Taken before the drag begins, so the place aimed at stays fixed while the frames during the
    // drag are drawn.
    const UiItem target = row(5);
    ui->press(row(2));
    const ImVec2 start = ui->pointer();
    // Four steps of a quarter each bring the pointer to 5 below the centre of row 5, like a hand
    // moving and not a single jump.
    for (int step = 1; step <= 4; ++step) {
        const ImVec2 end = target.rect.GetCenter() + ImVec2(0, 5);
        const float t = static_cast<float>(step) / 4;
        ui->move_to(ImVec2(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t));
    }
    EXPECT_EQ(app->drag_row, std::optional<std::size_t>(2));
    EXPECT_EQ(app->drop_row, std::optional<std::size_t>(5));
    EXPECT_EQ(services().cursor, CursorShape::Grabbing);

    // The ghost: a card centred on the pointer, over the rows, showing the dragged action.
    const float y = ui->pointer().y;
    // The ghost is inset by 6 from the card on both sides, from 14 to 1086, and is 34 high round
    // the pointer.
    const ImRect ghost(table_left + 6, y - 17, 1100 - 8 - 6, y + 17);
    EXPECT_EQ(ui->fill_at(ImVec2(ghost.Max.x - 60, y)), p.surface);
    const std::string shown = ui->text_in(ImRect(ghost.Min.x, ghost.Min.y + 2, ghost.Max.x, ghost.Max.y - 2));
    // Row index 2 carries the number 3, so the ghost shows the dragged action and not the row
    // under the pointer.
    EXPECT_NE(shown.find("3"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Wait"), std::string::npos) << shown;
    const std::vector<Color> ghost_colours = ui->shape_colours(ghost);
    EXPECT_NE(std::find(ghost_colours.begin(), ghost_colours.end(), p.accent), ghost_colours.end()) << "its outline";
    // Moving down: the line under the drop row (hidden by the ghost at the pointer, so
    // looked for at the row's left end, where the ghost does not reach).
    EXPECT_EQ(ui->fill_at(ImVec2(row_left + 2, target.rect.Max.y - 2)), p.accent);
    // The row stays in its place during the drag with a fill of its own: the text colour mixed at
    // 0.06 into the surface.
    EXPECT_EQ(fill_of(row(2)), mix_color(p.surface, p.text, 0.06f)) << "the dragged row's own fill";

    ui->release();
    ui->frame();
    EXPECT_EQ(app->selected, std::optional<std::size_t>(5));
    // The same point now lies on row 5, which the drop has selected, so the selection's fill shows
    // where the ghost's surface was.
    EXPECT_EQ(ui->fill_at(ImVec2(ghost.Max.x - 60, y)), p.accent_tint_strong) << "the ghost is gone";
}

TEST_F(ActionTableTest, DraggingAtTheBottomEdgeScrollsTheListAndDropsFarBelow) {
    start_with(numbered_waits(1000));
    const std::vector<std::uint64_t> before = wait_order();
    ui->press(row(1));
    // A small move away from the pressed point first, so that the drag is under way before the
    // pointer goes to the edge.
    ui->move_to(row(1).rect.GetCenter() + ImVec2(0, 20));
    // Into the bottom zone of the body (the body ends 1 above the card's bottom edge).
    const float bottom = ImGui::FindWindowByName("central_panel")->Rect().Max.y - 6 - 1;
    const ImVec2 near_bottom(500, bottom - 5);
    // The pointer rests on the same point, yet the list must go on scrolling: the scrolling
    // depends on frames with the pointer in the zone, not on its movement.
    for (int i = 0; i < 100; ++i) ui->move_to(near_bottom);
    ASSERT_TRUE(app->drop_row.has_value());
    // 100 frames of 12 make 1200 points, far more than one screenful, so the drop row cannot be
    // one that was in view at the start.
    EXPECT_GT(*app->drop_row, 40u) << "100 frames of 12 points each carried the list on";
    EXPECT_FALSE(row_drawn(1)) << "the start of the list scrolled away";
    // The drop clears drop_row, so the landing place must be read before the button is released.
    const std::size_t landing = *app->drop_row;
    ui->release();
    ui->frame();
    EXPECT_EQ(app->selected, std::optional<std::size_t>(landing));
    EXPECT_EQ(wait_order(), moved(before, 1, landing));
}

TEST_F(ActionTableTest, TheContextMenuSelectsItsRowAndRunsTheChosenItem) {
    struct Case {
        const char* item;
        std::size_t length;
        std::optional<std::size_t> selected;
        std::vector<std::uint64_t> order; // of the first five
        bool editor;
    };
    // Each case works on row index 2, the wait of 3 ms. A duplicate is selected at 3, the moves
    // take the selection along to 1 or 3, and after a delete it stays at 2, where the wait of 4 ms
    // now is.
    const Case cases[] = {
        {"Edit…", 5, 2, {1, 2, 3, 4, 5}, true},
        {"Duplicate", 6, 3, {1, 2, 3, 3, 4}, false},
        {"Move up", 5, 1, {1, 3, 2, 4, 5}, false},
        {"Move down", 5, 3, {1, 2, 4, 3, 5}, false},
        {"Delete", 4, 2, {1, 2, 4, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        start_with(numbered_waits(5));
        ui->right_click(row(2));
        ui->frame();
        EXPECT_EQ(app->selected, std::optional<std::size_t>(2)) << "opening the menu selects the row";
        ASSERT_TRUE(ui->has(c.item));
        // The items lie inside the window's padding, so the menu's minimum of 160 leaves them 160
        // less the padding on both sides.
        EXPECT_GE(ui->item("Edit…").rect.GetWidth(), 160 - 2 * ImGui::GetStyle().WindowPadding.x) << "its minimum width";
        ui->click(ui->item(c.item));
        ui->frames(2);
        EXPECT_FALSE(ui->has("Duplicate")) << "the menu closed";
        EXPECT_EQ(list_length(), c.length);
        EXPECT_EQ(app->selected, c.selected);
        std::vector<std::uint64_t> order = wait_order();
        // Cuts the six values after a duplicate to five. The min keeps the four left after a
        // delete from being filled up with a 0.
        order.resize(std::min<std::size_t>(order.size(), 5));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(app->editor.has_value(), c.editor);
        if (c.editor) EXPECT_EQ(app->editor->index, 2u);
        reset();
    }
}

TEST_F(ActionTableTest, TheContextMenusLineAboveDeleteCoversTheMiddleRowOfItsGap) {
    start_with(numbered_waits(5));
    ui->right_click(row(2));
    ui->frame();
    const ImRect item = ui->item("Delete").rect;
    // The gap between the items is 9 high. A line of 1 in its middle covers 4 to 5 from the top,
    // and its centre is at 4.5.
    const ImRect gap(item.Min.x, item.Min.y - 9, item.Max.x, item.Min.y);
    EXPECT_EQ(ui->painted_extent(gap, current_palette().separator).GetCenter().y, gap.Min.y + 4.5f);
}

TEST_F(ActionTableTest, AMenuOpenWhenARunBeginsClosesAndChangesNothing) {
    start_with(numbered_waits(5));
    ui->right_click(row(2));
    ui->frame();
    ASSERT_TRUE(ui->has("Delete"));
    // The place is remembered while the item exists: once the menu has closed, there is no item to
    // ask for it.
    const ImVec2 delete_item = ui->item("Delete").rect.GetCenter();
    engine->recording.store(true);
    ui->frame();
    EXPECT_FALSE(ui->has("Delete")) << "the menu closed";
    // Clicks where Delete was. Its disappearance alone would not show that a click there no longer
    // deletes.
    ui->click_at(delete_item);
    ui->frames(2);
    EXPECT_EQ(list_length(), 5u);
}

TEST_F(ActionTableTest, TheRemoveButtonSitsOnTheSelectedRowWhileIdleAndDeletes) {
    start_with(numbered_waits(5));
    EXPECT_FALSE(ui->has("row-trash")) << "nothing selected";
    ui->click(row(3));
    ui->frame();
    // Exactly one button for five rows: it belongs to the selection and not to each row.
    ASSERT_EQ(ui->items("row-trash").size(), 1u);
    const UiItem trash = ui->item("row-trash");
    EXPECT_FLOAT_EQ(trash.rect.GetWidth(), 28);
    EXPECT_FLOAT_EQ(trash.rect.GetCenter().x, row(3).rect.Max.x - 22);
    EXPECT_FLOAT_EQ(trash.rect.GetCenter().y, row(3).rect.GetCenter().y);

    ui->hover(trash);
    ui->frame();
    // The item is asked for again, so that its place comes from the frame drawn with the pointer
    // on it.
    const std::vector<Color> hovered = ui->shape_colours(ui->item("row-trash").rect);
    EXPECT_NE(std::find(hovered.begin(), hovered.end(), danger_red), hovered.end()) << "red while hovered";

    engine->playing.store(true);
    ui->frame();
    EXPECT_FALSE(ui->has("row-trash")) << "not while a run goes on";
    // When the run is over the button returns without a new click, because the selection was kept
    // all the while.
    engine->playing.store(false);
    ui->frame();

    ui->click(ui->item("row-trash"));
    ui->frame();
    EXPECT_EQ(wait_order(), (std::vector<std::uint64_t>{1, 2, 3, 5}));
    // The wait of 4 ms at index 3 is gone, and the selection stays at 3, which is now the wait of
    // 5 ms, the last row.
    EXPECT_EQ(app->selected, std::optional<std::size_t>(3));
}

TEST_F(ActionTableTest, AnEmptyListShowsTheHintAndTheRecordShortcutWhenHelpIsOn) {
    const std::string first = "No actions yet. Click a ribbon button above to add one.";
    struct Case {
        const char* name;
        bool hide_hints;
        bool record_enabled;
        bool second_line;
    };
    // The first line shows in all three cases. The second needs both the help texts and an enabled
    // record shortcut, so each of the last two cases takes one of them away.
    for (const Case& c : {Case{"help on", false, true, true}, Case{"help texts off", true, true, false},
                          Case{"no record shortcut", false, false, false}}) {
        SCOPED_TRACE(c.name);
        State state = ready_state();
        state.settings.hide_hints = c.hide_hints;
        state.settings.hotkeys.record.enabled = c.record_enabled;
        start_with(std::move(state));
        ASSERT_TRUE(ui->has(first));
        const UiItem hint = ui->item(first);
        // The middle of the window's width of 1100, which is also the middle of the card with its
        // margin of 8 on both sides.
        EXPECT_NEAR(hint.rect.GetCenter().x, 550, 1) << "centred";
        EXPECT_EQ(ui->text_colours(hint.rect), std::vector<Color>{current_palette().text});
        const std::string second = "Or press F8 to record your clicks and keys.";
        EXPECT_EQ(ui->has(second), c.second_line);
        if (c.second_line) {
            EXPECT_EQ(ui->text_colours(ui->item(second).rect), std::vector<Color>{current_palette().text_secondary});
            EXPECT_NEAR(ui->item(second).rect.Min.y, hint.rect.Max.y + 4, 0.5f);
        }
        reset();
    }
}

} // namespace
} // namespace pentilay::testing
