#pragma once

#include <string>
#include <string_view>

namespace kadrum {

// Appends `bytes` as a JSON string, quotes included. Valid UTF-8 passes through; quotes,
// backslashes and control characters are escaped; every byte that does not belong to a valid
// UTF-8 sequence becomes \ufffd, so that the output is valid JSON whatever the input.
void AppendJsonString(std::string& out, std::string_view bytes);

// True when the whole text is valid UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF).
bool IsValidUtf8(std::string_view bytes) noexcept;

}  // namespace kadrum
