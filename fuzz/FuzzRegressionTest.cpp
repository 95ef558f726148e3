/*
 * Runs every fuzz body as a plain test, without a fuzzer: on each of its seeds, on a few empty and
 * tiny inputs, and on inputs the fuzzers once flagged, each time expecting the empty Finding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzBodies.h"
#include "Seeds.h"

namespace kadrum::fuzz {
namespace {

// A linear search by name; an unknown name throws, which the test reports as its failure.
const FuzzTarget& TargetNamed(std::string_view name) {
    for (const FuzzTarget& target : FuzzTargets()) {
        if (target.name == name) {
            return target;
        }
    }
    throw std::invalid_argument("no fuzz target " + std::string(name));
}

TEST(FuzzSeeds, EveryTargetKeepsItsPromisesOnItsSeeds) {
    for (const FuzzTarget& target : FuzzTargets()) {
        SCOPED_TRACE(target.name);
        const std::vector<Seed> seeds = SeedsFor(target.name);
        // SeedsFor gives an empty list for a name it does not know, so a target listed without
        // seeds fails here.
        EXPECT_FALSE(seeds.empty());
        for (const Seed& seed : seeds) {
            EXPECT_EQ(target.body(seed), "");
        }
    }
}

TEST(FuzzSeeds, EveryTargetTakesEmptyAndTinyInputs) {
    // An empty input, single bytes, and the first bytes of a JPEG and of both TIFF byte orders,
    // too short to hold anything more.
    const std::vector<Seed> inputs = {{}, {0}, {1}, {0xFF, 0xD8}, {'I', 'I'}, {'M', 'M', 0, 42}};
    for (const FuzzTarget& target : FuzzTargets()) {
        SCOPED_TRACE(target.name);
        for (const Seed& input : inputs) {
            EXPECT_EQ(target.body(input), "");
        }
    }
}

// Inputs the fuzzers found, each kept with what it broke; the bodies must pass them now.
struct KeptFinding {
    // The target's name as in FuzzTargetList.h, found through TargetNamed.
    const char* target;
    const char* whatBroke;
    std::vector<std::uint8_t> input;
};

TEST(FuzzFindings, KeptInputsPass) {
    const std::vector<KeptFinding> findings = {
        {"shot_time",
         "a date text with zero bytes: the message ends at the first of them",
         {0x02, 0xd6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2d, 0x30, 0x31, 0x20, 0x31,
          0x33, 0x3a, 0x30, 0x32}},
    };
    for (const KeptFinding& finding : findings) {
        SCOPED_TRACE(std::string(finding.target) + ": " + finding.whatBroke);
        EXPECT_EQ(TargetNamed(finding.target).body(finding.input), "");
    }
}

}  // namespace
}  // namespace kadrum::fuzz
