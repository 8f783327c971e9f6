/*
 * Checks that EncodeURL turns blanks, reserved characters and bytes outside the kept set into %XX,
 * and leaves letters, digits, -_.*"() as they are.
 */
#include "vantor.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

TEST(EncodeURL, EncodesBlanksReservedAndOutsideCharacters) {
    EXPECT_EQ(EncodeURL("a b"), "a%20b");
    EXPECT_EQ(EncodeURL("x&y=z"), "x%26y%3Dz");
    EXPECT_EQ(EncodeURL("'%<>\\^[]+$,@:;/!#?=&"),
              "%27%25%3C%3E%5C%5E%5B%5D%2B%24%2C%40%3A%3B%2F%21%23%3F%3D%26");
    EXPECT_EQ(EncodeURL("{|}~\x7F\xE9"), "%7B%7C%7D%7E%7F%E9");
    EXPECT_EQ(EncodeURL("Az09-_.*\"()"), "Az09-_.*\"()");
}

} // namespace
