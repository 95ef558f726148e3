#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kadrum::fuzz {

using Seed = std::vector<std::uint8_t>;

// Starting inputs for the target of that name (FuzzTargets), made by the project's own test
// builders; none for an unknown name.
std::vector<Seed> SeedsFor(std::string_view target);

}  // namespace kadrum::fuzz
