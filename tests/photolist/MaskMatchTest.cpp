/*
 * Tests MatchesMask on wildcard masks. Matching ignores case, including Cyrillic and accented
 * letters. A ? stands for exactly one character, even a multi-byte UTF-8 one or a lone invalid
 * byte. *.* matches names with no dot, a mask ending in .* also matches the name without the dot,
 * and an empty mask matches nothing.
 */
#include "photolist/MaskMatch.h"

#include <string>

#include <gtest/gtest.h>

namespace kadrum {
namespace {

TEST(MaskMatchTest, WildcardsMatchLikeADirectorySearch) {
    struct Case {
        std::string name;
        std::string mask;
        bool matches;
    };
    // In a name, * and ? are plain characters; only the mask's wildcards are special. So "*x.jpg"
    // matches "*.jpg" because the mask's * covers "*x".
    const Case cases[] = {
        {"a.jpg", "*.jpg", true},
        {"A.JPG", "*.jpg", true},
        {"b.Jpg", "*.JPG", true},
        {".c.jpg", "*.jpg", true},
        {"x.jpeg", "*.jpg", false},
        {"x.jpg.bak", "*.jpg", false},
        {"x.jpeg", "*.jpeg", true},
        {"jpg", "*.jpg", false},
        {"a.jpg", "?.jpg", true},
        {"ab.jpg", "?.jpg", false},
        {".jpg", "?.jpg", false},
        {"IMG_0001.JPG", "img_????.jpg", true},
        {"IMG_001.JPG", "img_????.jpg", false},
        {"a.jpg", "*.*", true},
        {"README", "*.*", true},
        {".hidden", "*.*", true},
        {"README", "*", true},
        {"photo", "photo.*", true},
        {"photo.x", "photo.*", true},
        {"photos", "photo.*", false},
        {"a.jpg", "a.jpg", true},
        {"a.jpg", "", false},
        {"", "", false},
        {"a.jpg", "**.j*g", true},
        {"aaa.b", "*a.b", true},
        {"abcabd", "*abd", true},
        {"abcabd", "a*c*d", true},
        {"abcabd", "a*x*d", false},
        {"Кадр.JPG", "кадр.jpg", true},
        {"ЁЛКА.jpg", "ёлка.*", true},
        {"Été.jpg", "été.jpg", true},
        {"к.jpg", "?.jpg", true},
        {"кк.jpg", "?.jpg", false},
        {"\xff.jpg", "?.jpg", true},
        {"\xff.jpg", "\xfe.jpg", false},
        // Names that hold wildcard characters themselves (allowed on Linux).
        {"*?[a].jpg", "*.jpg", true},
        {"*x.jpg", "*.jpg", true},
        {"a*b.jpg", "a*.jpg", true},
        {"*", "*", true},
        {"?.jpg", "?.jpg", true},
        {"*.jpg", "*.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name [" + c.name + "], mask [" + c.mask + "]");
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches);
    }
}

}  // namespace
}  // namespace kadrum
