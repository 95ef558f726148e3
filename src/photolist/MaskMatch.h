#pragma once

#include <string_view>

namespace kadrum {

// Whether a file name matches a mask the way a directory search does: "*" stands for any run of
// characters, "?" for exactly one, letters match without regard to case (ASCII, Latin-1 and
// Cyrillic), and a final ".*" also matches a name without an extension, so "*.*" matches every
// name. An empty mask matches nothing. Both texts are UTF-8; a stray byte matches only itself.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace kadrum
