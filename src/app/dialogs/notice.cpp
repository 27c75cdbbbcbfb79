// The notice: a message and "OK".

#include "app/app.h"

namespace pentilay {

void App::show_notice(AppFrame& frame) { (void)frame; }

} // namespace pentilay
