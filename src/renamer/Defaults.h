#pragma once

#include <string_view>

namespace kadrum {

// What the window and kadrum-cli start with when the user has chosen nothing else.
inline constexpr std::string_view defaultMasks = "*.jpg;*.jpeg;*.mov";
inline constexpr std::string_view defaultTemplate = "yyyy-mm-dd_";

}  // namespace kadrum
