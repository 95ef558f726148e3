#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "photolist/FileInfo.h"

namespace kadrum {

// Where a row stands in the numbering of a run.
struct RowNumber {
    int place = 0;    // added to the start number: 0 for the first number of the run
    int dateRow = 0;  // the row whose time dates the name: one for all the rows of a shot
    bool operator==(const RowNumber&) const = default;
};

// The extension a file keeps in its name when the shots are numbered. An editor's sidecar of one
// file ("IMG_1.CR3.xmp", ".xmp" in any case) keeps both extensions, so that its copy stays
// beside its file's copy; any other file keeps its last extension, as ExtensionOf gives it.
std::string_view ShotExtensionOf(std::string_view path);

// One number per shot. The files of one shot lie in one directory and have one name without
// their shot extensions (ShotExtensionOf), compared without regard to case, and different shot
// extensions, compared without regard to case as well (IMG_1.jpg and IMG_1.JPG are two shots;
// IMG_1.CR3, IMG_1.CR3.xmp and IMG_1.xmp are one). The rows keep their places: a shot takes its
// number where its first row stands, every later row of it gets that number, and the next shot
// continues the count. A file whose extension its shot already has joins the first later shot of
// that name without it, or starts one; a sidecar prefers the shot that holds its very file, and
// a file the shot that holds its very sidecar.
//
// A shot is dated by one row for all its files, so that they share the whole name but the
// extension even when only some of them hold a shot time: with `useShotTime` the first row in
// list order that has a shot time, else (and without `useShotTime`) its first row.
std::vector<RowNumber> NumberShots(const std::vector<TFileInfo>& rows, bool useShotTime);

// How many numbers the rows take, so how far the next run's start number moves on.
std::size_t NumbersUsed(const std::vector<RowNumber>& numbers);

}  // namespace kadrum
