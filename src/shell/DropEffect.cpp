/*
 * Decides a drop's effect from the keys held and the actions the source allows. AllOnDrive feeds
 * the default choice: move when every name lies on the drive, copy otherwise.
 */
#include "shell/DropEffect.h"

namespace kadrum {

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool NameOnDrive(std::string_view name, std::string_view drive) {
    // The first ':' must be at index 1 and the drive two characters long, so "c:\x" is on "C:" and
    // a name with no drive letter is not.
    if (name.find(':') != 1 || drive.size() != 2) {
        return false;
    }
    return AsciiUpper(name[0]) == AsciiUpper(drive[0]) &&
           AsciiUpper(name[1]) == AsciiUpper(drive[1]);
}

}  // namespace

bool AllOnDrive(const std::vector<std::string>& names, std::string_view drive) {
    for (const std::string& name : names) {
        if (!NameOnDrive(name, drive)) {
            return false;
        }
    }
    return true;
}

DropEffect ChooseEffect(const DragState& drag, bool allOnDrive) {
    if (!drag.hasNames) {
        return DropEffect::None;
    }
    // Control forces a copy and Shift a move, Control winning when both are held; each gives None
    // when the source forbids it.
    if (drag.control) {
        return drag.sourceAllowsCopy ? DropEffect::Copy : DropEffect::None;
    }
    if (drag.shift) {
        return drag.sourceAllowsMove ? DropEffect::Move : DropEffect::None;
    }
    if (drag.sourceAllowsCopy && drag.sourceAllowsMove) {
        return allOnDrive ? DropEffect::Move : DropEffect::Copy;
    }
    if (drag.sourceAllowsCopy) {
        return DropEffect::Copy;
    }
    return drag.sourceAllowsMove ? DropEffect::Move : DropEffect::None;
}

}  // namespace kadrum
