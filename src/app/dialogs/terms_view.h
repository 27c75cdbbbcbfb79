#pragma once
// The terms of use as the terms window and the first-start screen show them: a framed
// box holding a scroll area with the text.

namespace pentilay {

// The terms in the current language, each paragraph's first line as a heading (the
// first one larger) and the rest in the secondary text colour.
void draw_terms_text();

// draw_terms_text in a vertical scroll area of the full width, at most `max_height` high.
void draw_terms_text_view(float max_height);

// draw_terms_text_view in a framed box of the full width.
void boxed_frame(float max_height);

} // namespace pentilay
