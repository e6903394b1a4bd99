#pragma once

class TStream;

// Writes Count bytes of Buffer to the stream, then CR LF: one line of a
// selection copied as text.
void WriteLineTo(TStream* Stream, const char* Buffer, int Count);
