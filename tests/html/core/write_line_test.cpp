/*
 * Checks that exactly the given number of bytes is written, whatever they are, followed by CR LF,
 * and that a null stream is accepted.
 */
#include "html/core/write_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_stream.h"

namespace {

TEST(WriteLineTo, WritesTheBytesAndALineEnd) {
  TMemoryStream S;
  WriteLineTo(&S, "abc\xC0zz", 4);
  WriteLineTo(&S, "", 0);
  std::string Out(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
  EXPECT_EQ(Out, "abc\xC0\r\n\r\n");
  WriteLineTo(nullptr, "x", 1);  // no stream set: nothing to do
}

}  // namespace
