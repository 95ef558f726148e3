/*
 * Derives file masks and media kinds from the table of known extensions, leaving out rows marked
 * as by-products, and summarizes an add's skipped files by extension.
 */
#include "photolist/ReadableKinds.h"

#include <algorithm>
#include <map>

namespace kadrum {

namespace {

std::string MaskOf(const ExtensionKind& known) {
    // The table's extension begins with its dot, so ".jpg" gives "*.jpg".
    return "*" + std::string(known.extension);
}

}  // namespace

std::vector<std::string> ReadableFileMasks() {
    std::vector<std::string> masks;
    for (const ExtensionKind& known : knownExtensions()) {
        if (known.media != MediaKind::byProduct) {
            masks.push_back(MaskOf(known));
        }
    }
    return masks;
}

FileMaskList ReadableFileMaskList() {
    return FileMaskList(ReadableFileMasks());
}

// Unlike ReadableFileMasks, this one does not drop by-products: asked for MediaKind::byProduct, it
// gives their masks.
std::vector<std::string> FileMasksOf(MediaKind kind) {
    std::vector<std::string> masks;
    for (const ExtensionKind& known : knownExtensions()) {
        if (known.media == kind) {
            masks.push_back(MaskOf(known));
        }
    }
    return masks;
}

std::optional<MediaKind> ReadableKindOf(std::string_view path) {
    const ExtensionKind* const known = knownExtensionOf(path);
    if (known == nullptr || known->media == MediaKind::byProduct) {
        return std::nullopt;
    }
    return known->media;
}

MessageText SkippedByMasksSummary(int added, const std::vector<std::string>& skipped) {
    // Counted by row of the table, so that the extensions come in its order.
    std::map<const ExtensionKind*, int> counts;
    // A path whose extension the table does not know still counts in the skipped total, but it
    // gets no entry in the per-extension list.
    for (const std::string& path : skipped) {
        if (const ExtensionKind* known = knownExtensionOf(path)) {
            ++counts[known];
        }
    }
    std::string byExtension;
    for (const ExtensionKind& known : knownExtensions()) {
        const auto count = counts.find(&known);
        if (count == counts.end()) {
            continue;
        }
        // The dot is dropped and only ASCII letters are upper-cased, so ".cr2" counted 4 times
        // gives "CR2: 4".
        std::string name(known.extension.substr(1));
        std::ranges::transform(name, name.begin(), [](char c) {
            return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        });
        if (!byExtension.empty()) {
            byExtension += ", ";
        }
        byExtension += name + ": " + std::to_string(count->second);
    }
    // The message takes three arguments: the added count, the skipped count and the per-extension
    // text, which is empty when no skipped path has a known extension.
    return {MessageCode::SkippedByMasks,
            {std::to_string(added), std::to_string(skipped.size()), byExtension}};
}

}  // namespace kadrum
