/*
 * Table-driven checks of ChooseEffect and AllOnDrive, each case naming its inputs and the answer
 * expected, with failures labelled through SCOPED_TRACE.
 */
#include "shell/DropEffect.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kadrum {
namespace {

// The cases fix the rules: no names gives None; control asks for Copy and wins over shift; shift
// asks for Move; a key whose effect the source forbids gives None; with no key a single allowed
// effect is taken, else Copy, or Move when all names are on the drive.
TEST(DropEffectTest, ChooseEffectFollowsKeysAndWhatTheSourceAllows) {
    struct Case {
        const char* name;
        DragState drag;
        // Changes the answer only when no key is held and both effects are allowed.
        bool allOnDrive;
        DropEffect expected;
    };
    // hasNames, control, shift, allowsCopy, allowsMove
    const std::vector<Case> cases = {
        {"no names", {false, false, false, true, true}, false, DropEffect::None},
        {"no key, copy and move", {true, false, false, true, true}, false, DropEffect::Copy},
        {"no key, all on the drive", {true, false, false, true, true}, true, DropEffect::Move},
        {"shift", {true, false, true, true, true}, false, DropEffect::Move},
        {"shift, no move allowed", {true, false, true, true, false}, false, DropEffect::None},
        {"control", {true, true, false, true, true}, false, DropEffect::Copy},
        {"control and shift", {true, true, true, true, true}, false, DropEffect::Copy},
        {"control, no copy allowed", {true, true, false, false, true}, false, DropEffect::None},
        {"only move allowed", {true, false, false, false, true}, false, DropEffect::Move},
        {"only copy allowed", {true, false, false, true, false}, true, DropEffect::Copy},
        {"nothing allowed", {true, false, false, false, false}, false, DropEffect::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseEffect(c.drag, c.allOnDrive), c.expected);
    }
}

TEST(DropEffectTest, AllOnDriveComparesTheDrivePrefix) {
    struct Case {
        std::vector<std::string> names;
        std::string drive;
        bool expected;
    };
    // Letter case is ignored, an empty list counts as on the drive, and a path with no drive
    // prefix is not.
    const std::vector<Case> cases = {
        {{"c:\\a.jpg", "C:\\b"}, "C:", true},
        {{"C:\\a.jpg", "D:\\b"}, "C:", false},
        {{"/home/a.jpg"}, "C", false},
        {{"C:\\a.jpg"}, "C", false},  // a one-letter drive never equals a two-character prefix
        {{}, "C", true},
        {{"Cx:\\a"}, "Cx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive);
        EXPECT_EQ(AllOnDrive(c.names, c.drive), c.expected);
    }
}

}  // namespace
}  // namespace kadrum
