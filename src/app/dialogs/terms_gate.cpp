// The first-start terms screen: Accept, or Decline and the question to quit.

#include "app/app.h"

namespace pentilay {

void App::show_terms_gate(AppFrame& frame) { (void)frame; }

} // namespace pentilay
