#include "base/MessageCode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace kadrum {
namespace {

// The markers %1 ... %9 a text holds.
std::set<char> Markers(std::string_view text) {
    std::set<char> markers;
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == '%' && text[at + 1] >= '1' && text[at + 1] <= '9') {
            markers.insert(text[at + 1]);
        }
    }
    return markers;
}

// The table holds every code once, in order, each with a Russian text whose parts are numbered
// from %1 on without a gap: a text that lost a marker would drop a path from its message.
TEST(MessageCode, EveryCodeHasItsRussianTextWithItsPartsNumberedInOrder) {
    ASSERT_EQ(AllMessageCodes().size(), messageCodeCount);
    std::size_t index = 0;
    for (const MessageCode code : AllMessageCodes()) {
        const std::string_view text = RussianText(code);
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(static_cast<std::size_t>(code), index++);
        EXPECT_FALSE(text.empty());
        // Russian: no Latin letter in it, apart from the name of the hash the copies are
        // checked with, which is the same in every language.
        std::string letters(text);
        for (std::size_t at = letters.find("XXH64"); at != std::string::npos;
             at = letters.find("XXH64")) {
            letters.erase(at, 5);
        }
        for (const char c : letters) {
            EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
        }
        const std::set<char> markers = Markers(text);
        char expected = '1';
        for (const char marker : markers) {
            EXPECT_EQ(marker, expected++);
        }
    }
}

}  // namespace
}  // namespace kadrum
