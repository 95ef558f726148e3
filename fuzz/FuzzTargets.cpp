/*
 * Expands FuzzTargetList.h into one static array of name and body pairs.
 */
#include "FuzzBodies.h"

namespace kadrum::fuzz {

std::span<const FuzzTarget> FuzzTargets() {
    static constexpr FuzzTarget targets[] = {
#define KADRUM_FUZZ_TARGET(name, body) {#name, &body},
#include "FuzzTargetList.h"
#undef KADRUM_FUZZ_TARGET
    };
    return targets;
}

}  // namespace kadrum::fuzz
