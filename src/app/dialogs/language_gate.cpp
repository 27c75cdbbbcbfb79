// The first-start language screen: the languages to pick from, and "Continue".

#include "app/app.h"

namespace pentilay {

void App::show_language_gate(AppFrame& frame) { (void)frame; }

} // namespace pentilay
