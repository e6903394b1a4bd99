#pragma once

// Writes Count bytes of Buffer to the stream, then CR LF (copying a
// selection as text lines). Any stream with Write(buffer, count) will do.
template <class Stream>
void WriteLineTo(Stream& S, const char* Buffer, int Count) {
  if (Count > 0) S.Write(Buffer, Count);
  S.Write("\r\n", 2);
}
