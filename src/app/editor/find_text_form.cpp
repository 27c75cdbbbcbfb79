// The FindText form: the text to look for, the search options and "Test now".

#include "app/app.h"
#include "app/editor/detection_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/whole_number.h"
#include "app/widgets.h"
#include "lang/tr.h"

namespace pentilay {

namespace {

// "Test now": the text as typed goes to the search (which normalises its spaces); the
// trimmed text only decides whether there is anything to test.
void draw_test_now(App& app, const std::string& text) {
    const bool can_test = !app.text_test->busy.load() && !trim_ascii_space(text).empty();
    ImGui::BeginDisabled(!can_test);
    const bool clicked = dialog_button(tr("Test now")).clicked;
    ImGui::EndDisabled();
    if (clicked && start_text_test(text, app.text_test, app.task_services()))
        app.test_message = std::string(tr("Searching…"));
    if (app.test_message) form_label(*app.test_message);
}

} // namespace

void draw_find_text_form(App& app, Action::FindText& find) {
    form_label(tr("Text to look for on the screen"));
    text_field("##find-text", find.text, unlimited_width, tr("e.g. OK"));
    draw_search_options({find.timeout_ms, find.on_found, find.on_fail, find.offset, nullptr, {}, FoundOptions::Text, true});
    vertical_gap(6);
    draw_test_now(app, find.text);
}

} // namespace pentilay
