#pragma once

#include <string>
#include <string_view>

namespace kadrum {

// A table's format text (one printf conversion such as "%5.2f", "F%0.1f" or "%5.2f mm")
// applied to a number, as C's printf family does. The format must hold exactly one floating
// conversion; anything else fails with std::invalid_argument. Only formats of the program's own
// tables come here, never text from a file.
std::string printfNumber(std::string_view format, double value);

// A format text with "%s" (such as "%s sec") with `text` in place of its first "%s".
std::string printfText(std::string_view format, std::string_view text);

}  // namespace kadrum
