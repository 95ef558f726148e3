#include "photolist/MaskMatch.h"

#include <cstddef>
#include <string>

#include "base/Utf8Text.h"

namespace kadrum {

namespace {

// The characters of a UTF-8 text with their case folded; stray bytes equal only themselves.
std::u32string FoldedCharacters(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += length) {
        result.push_back(utf8::FoldCodePoint(utf8::DecodeAt(text, pos, length)));
    }
    return result;
}

// "*" and "?" over whole characters; on a mismatch the last "*" takes one more character.
bool MatchesWildcards(std::u32string_view name, std::u32string_view mask) {
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::u32string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        // A "*" in the mask is a wildcard even where the name holds a "*" of its own.
        if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (starMask != std::u32string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') {
        ++m;
    }
    return m == mask.size();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
    if (mask.empty()) {
        return false;
    }
    const std::u32string foldedName = FoldedCharacters(name);
    const std::u32string foldedMask = FoldedCharacters(mask);
    if (MatchesWildcards(foldedName, foldedMask)) {
        return true;
    }
    // "name.*" also finds "name" without an extension, as directory searches traditionally do.
    const std::u32string_view anyExtension = U".*";
    const std::u32string_view maskView = foldedMask;
    return maskView.ends_with(anyExtension) &&
           MatchesWildcards(foldedName, maskView.substr(0, maskView.size() - anyExtension.size()));
}

}  // namespace kadrum
