#pragma once

#include <cstdint>

#include "datetime/LocaleDateSettings.h"

namespace kadrum::fuzz {

// One of a few fixed locale records, chosen by a byte of the input: the built-in one, a Russian
// one, an ISO one and one with an empty date separator and multi-byte designators.
const LocaleDateSettings& FuzzLocale(std::uint8_t choice);

}  // namespace kadrum::fuzz
