// The FindText form: the text to look for, what to do when it is found or not, the
// time limit, and "Test now", which searches the real screen while the window is
// out of the way.

#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "lang/tr.h"

#include <string>

namespace pentilay {

void draw_find_text_form(Action::FindText& find, DetectionForms& forms) {
    form_label(tr("Text to look for on the screen"));
    text_field("##find-text", find.text, unlimited_width, tr("e.g. OK"));
    draw_search_options(SearchOptions{find.timeout_ms, find.on_found, find.on_fail, find.offset, nullptr, {},
                                      FoundTable::Text, true});
    ImGui::Dummy(ImVec2(0, 6));
    const bool busy = forms.text_test->busy.load(std::memory_order_acquire);
    ImGui::BeginDisabled(!text_test_enabled(busy, find.text));
    // The text goes as typed: the search normalises white space itself.
    if (dialog_button(tr("Test now")).clicked && start_text_test(find.text, forms.text_test, forms.tasks))
        forms.test_message = std::string(tr("Searching\xE2\x80\xA6"));
    ImGui::EndDisabled();
    // A failure names what to do about it: the whole text, wrapped.
    if (forms.test_message)
        wrapped_label(*forms.test_message, {FontFamily::Proportional, 14}, current_palette().text,
                      ImGui::GetContentRegionAvail().x);
}

} // namespace pentilay
