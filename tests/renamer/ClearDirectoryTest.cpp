#include "renamer/ClearDirectory.h"

#include <gtest/gtest.h>

// The clearing into the Trash is being rebuilt; its tests follow with it.
TEST(ClearDirectory, MarkNamesAreKnown) {
    EXPECT_FALSE(kadrum::IsClearingMarkName("IMG_0001.JPG"));
}
