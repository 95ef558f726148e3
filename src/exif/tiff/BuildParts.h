#pragma once

namespace kadrum {

// The build code a reader is made with: a sum of the parts it builds.
// Only the date and the camera, which the photo list shows: no value it does not need is read.
inline constexpr int BuildSummary = 1;
inline constexpr int BuildTexts = 2;         // value texts and the summary texts (date, make)
inline constexpr int BuildTagList = 4;       // the list of decoded tags, without value texts
inline constexpr int BuildEverything = 255;  // all of them

// What a read builds, worked out from its build code here and nowhere else.
struct BuildParts {
    // Every value's text, the trace and the summary texts (the date, the camera).
    bool texts = false;
    // The list of decoded tags; a maker note's tags come with their texts and the maker trace.
    bool tagList = false;
    // Only the date and the camera: the walk reads no other value and follows no maker note.
    bool summaryOnly = false;

    bool operator==(const BuildParts&) const = default;
};

// Each part is one bit of the code; the summary alone is what the summary bit asks for when the
// code asks for neither texts nor a tag list.
constexpr BuildParts buildPartsOf(int buildCode) noexcept {
    BuildParts parts;
    parts.texts = (buildCode & BuildTexts) != 0;
    parts.tagList = (buildCode & BuildTagList) != 0;
    parts.summaryOnly = (buildCode & BuildSummary) != 0 && !parts.texts && !parts.tagList;
    return parts;
}

}  // namespace kadrum
