#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kadrum {

enum class DropEffect { None = 0, Copy = 1, Move = 2 };

struct DragState {
    bool hasNames = false;
    bool control = false;
    bool shift = false;
    bool sourceAllowsCopy = false;
    bool sourceAllowsMove = false;
};

// True when every name starts with `drive` (ASCII case ignored) and has its first ':' second.
bool AllOnDrive(const std::vector<std::string>& names, std::string_view drive);

// The effect a drop would have, from the keys held and what the source allows.
DropEffect ChooseEffect(const DragState& drag, bool allOnDrive);

}  // namespace kadrum
