#include "platform/text_buffer.h"

#include <gtest/gtest.h>

namespace paiban::platform {
namespace {

TEST(TextBufferTest, ATextGivenBackIsTheNextBufferTakenAndOnlyTheLargerIsKept) {
  ReleaseTextBuffer();
  std::string large(1 << 20, 'x');
  const char* const storage = large.data();
  GiveBackTextBuffer(std::move(large));
  GiveBackTextBuffer(std::string(100, 'y'));  // smaller: dropped
  std::string taken = TakeTextBuffer(10);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(taken.data(), storage);  // the large text's own storage
  std::string next = TakeTextBuffer(10);  // nothing spare now: a fresh one
  EXPECT_NE(next.data(), storage);
  EXPECT_GE(next.capacity(), 10u);
  GiveBackTextBuffer(std::move(taken));
  ReleaseTextBuffer();
  EXPECT_NE(TakeTextBuffer(10).data(), storage);
}

}  // namespace
}  // namespace paiban::platform
