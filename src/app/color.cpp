/*
 * Writes a colour as hexadecimal text, with the alpha pair only when it is not 255.
 */
#include "app/color.h"

#include <cstdio>

namespace pentilay {

std::ostream& operator<<(std::ostream& out, Color color) {
    // Nine characters of #RRGGBBAA and the terminating zero.
    char text[10];
    if (color.a == 255) std::snprintf(text, sizeof(text), "#%02X%02X%02X", color.r, color.g, color.b);
    else std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", color.r, color.g, color.b, color.a);
    return out << text;
}

} // namespace pentilay
