/*
 * Checks that each print writes its line followed by a newline to standard output, with an empty
 * line giving just the newline.
 */
#include "app/StdoutConsole.h"

#include <gtest/gtest.h>

namespace partsong {
namespace {

TEST(StdoutConsole, writesEachLineToStandardOutputEndedByANewline) {
    StdoutConsole console;
    ::testing::internal::CaptureStdout();
    console.print("start making melody");
    console.print("");
    console.print("Hello: Interjection");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "start making melody\n\nHello: Interjection\n");
}

}  // namespace
}  // namespace partsong
