#pragma once

#include <string>
#include <vector>

#include "base/Exception.h"

class QWidget;

namespace kadrum {

// What an add left out, told once its rows are in: the photographer must not take the list for
// the whole card.
struct AddSummary {
    int added = 0;  // the rows the add appended
    // The files of kinds Kadrum reads that no mask took, in walk order.
    std::vector<std::string> skipped{};
    // The folders and files the walk could not read, with the reasons.
    std::vector<MessageText> unreadable{};

    bool LeftSomethingOut() const { return !skipped.empty() || !unreadable.empty(); }
};

// One box after an add that left something out: how many files the masks left out, by
// extension, with a button that adds them; how many folders and files could not be read, each
// with its reason in the details. Shows nothing when nothing was left out. True when the user
// asked to add the skipped files.
bool ShowAddSummaryBox(QWidget* parent, const AddSummary& summary);

}  // namespace kadrum
