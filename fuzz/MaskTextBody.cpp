/*
 * Checks that a FileMaskList survives its text form: built from free text or from length-prefixed
 * masks, written with GetMaskText and read back with FromText, it must compare equal and write the
 * same text again.
 */
#include <string>
#include <vector>

#include "FuzzBodies.h"
#include "InputSplitter.h"
#include "photolist/FileMasks.h"

namespace kadrum::fuzz {

namespace {

std::string Describe(const FileMaskList& list) {
    std::string text = std::to_string(list.size()) + " items:";
    for (const std::string& mask : list.Masks()) {
        text += " [" + mask + "]";
    }
    return text;
}

}  // namespace

Finding MaskTextRoundTrip(Bytes bytes) {
    InputSplitter input(bytes);
    FileMaskList list;
    if (input.takeByte() % 2 == 0) {
        list = FileMaskList::FromText(input.takeRest());
    } else {
        std::vector<std::string> masks;
        while (!input.atEnd()) {
            // A length byte, then that many bytes or fewer at the end; a zero length or a final
            // length byte gives an empty mask.
            masks.push_back(input.takeText(input.takeByte()));
        }
        list = FileMaskList(std::move(masks));
    }
    const std::string text = list.GetMaskText();
    const FileMaskList back = FileMaskList::FromText(text);
    if (back != list) {
        return "the mask text \"" + text + "\" of " + Describe(list) + " reads back as " +
               Describe(back);
    }
    // A second write must not differ from the first.
    if (back.GetMaskText() != text) {
        return "the mask text \"" + text + "\" is not stable";
    }
    return {};
}

}  // namespace kadrum::fuzz
