#pragma once

#include <vector>

#include "base/Exception.h"

class QWidget;

namespace kadrum {

// After an add that could not read everything it was given: a warning with how many folders and
// files were left out and, in its details, each of them with the reason. The rest was added;
// the photographer must not take the list for the whole card. Shows nothing for an empty list.
void ShowUnreadableBox(QWidget* parent, const std::vector<MessageText>& unreadable);

}  // namespace kadrum
