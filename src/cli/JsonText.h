#pragma once

#include <string>
#include <string_view>

namespace kadrum {

// Appends `bytes` as a JSON string, quotes included. Valid UTF-8 passes through; quotes,
// backslashes and control characters are escaped; every byte that does not belong to a valid
// UTF-8 sequence becomes \ufffd, so that the output is valid JSON whatever the input.
void AppendJsonString(std::string& out, std::string_view bytes);

}  // namespace kadrum
