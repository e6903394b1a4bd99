/*
 * Writes a text line, bare when Count is zero; null streams are skipped.
 */
#include "html/core/write_line.h"

#include "platform/memory_stream.h"

void WriteLineTo(TStream* Stream, const char* Buffer, int Count) {
  if (!Stream) return;
  if (Count > 0) Stream->Write(Buffer, Count);
  Stream->Write("\r\n", 2);
}
