#include "cli/JsonText.h"

#include <string>

#include <gtest/gtest.h>

namespace kadrum {
namespace {

TEST(JsonTextTest, EscapesWhatJsonRequiresAndReplacesInvalidUtf8) {
    struct Case {
        std::string bytes;
        std::string json;
    };
    // 0x7f is left raw because JSON only requires escaping below 0x20; for example the overlong
    // pair yields two replacements, one per byte.
    const Case cases[] = {
        {"", "\"\""},
        {"plain /path/a.jpg", "\"plain /path/a.jpg\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\nnew\rline", "\"tab\\there\\nnew\\rline\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"Фото 2006", "\"Фото 2006\""},
        {"\xF0\x9F\x93\xB7", "\"\xF0\x9F\x93\xB7\""},  // 4-byte character
        {"\xFF"
         "a",
         "\"\\ufffda\""},                                          // never a UTF-8 byte
        {"\xD0", "\"\\ufffd\""},                                   // cut sequence
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                        // overlong "/"
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // surrogate
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // beyond U+10FFFF
        {"\xCF\xEE\xF0\xF2", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // Windows-1251 text
    };
    for (const Case& c : cases) {
        // The expected output labels any failure, so it is clear which case broke.
        SCOPED_TRACE(c.json);
        std::string out;
        AppendJsonString(out, c.bytes);
        EXPECT_EQ(out, c.json);
    }
}

}  // namespace
}  // namespace kadrum
