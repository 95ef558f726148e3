#include "photolist/MaskMatch.h"

#include <cstddef>
#include <string>

namespace kadrum {

namespace {

// Stray bytes get codes beyond Unicode, so that they equal nothing but themselves.
constexpr char32_t kStrayByteBase = 0x110000;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

char32_t FoldCase(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {  // Ё and the other Cyrillic letters below А
        return c + 0x50;
    }
    return c;
}

// The characters of a UTF-8 text with their case folded.
std::u32string FoldedCharacters(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        bool whole = length > 0 && length <= text.size() - pos;
        for (std::size_t i = 1; whole && i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[pos + i]);
            whole = IsContinuation(byte);
            code = (code << 6) | (byte & 0x3F);
        }
        if (!whole) {
            result.push_back(kStrayByteBase + lead);
            ++pos;
            continue;
        }
        result.push_back(FoldCase(code));
        pos += length;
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
