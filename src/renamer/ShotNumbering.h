#pragma once

#include <cstddef>
#include <vector>

#include "photolist/FileInfo.h"

namespace kadrum {

// Where a row stands in the numbering of a run.
struct RowNumber {
    int place = 0;     // added to the start number: 0 for the first number of the run
    int firstRow = 0;  // the row whose time dates the name: the first row of the row's shot
    bool operator==(const RowNumber&) const = default;
};

// One number per shot. The files of one shot lie in one directory and have one name without its
// extension, compared without regard to case, and different extensions, compared without regard
// to case as well (IMG_1.jpg and IMG_1.JPG are two shots). The rows keep their places: a shot
// takes its number where its first row stands, every later row of it gets that number and that
// row's time, and the next shot continues the count. A file whose extension its shot already
// has joins the first later shot of that name without it, or starts one.
std::vector<RowNumber> NumberShots(const std::vector<TFileInfo>& rows);

// How many numbers the rows take, so how far the next run's start number moves on.
std::size_t NumbersUsed(const std::vector<RowNumber>& numbers);

}  // namespace kadrum
