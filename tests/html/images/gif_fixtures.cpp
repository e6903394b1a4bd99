/*
 * Builds GIF files in memory as byte strings. Encode writes the header, global table and looping
 * block, then appends what EncodeFrame returns for each frame. Unless a frame brings its own data,
 * its pixels pass through LzwCodes, which picks the codes, then CodeData, which packs them in
 * bits, then SubBlocks, which cuts the bytes into counted pieces. The first two share no state:
 * each counts table entries for itself, so a change in the reset rule of one must be matched in
 * the other.
 */
#include "gif_fixtures.h"

#include <algorithm>

namespace fixtures::gif {

namespace {

// Low byte first, as GIF stores its numbers: 300 (0x012C) becomes 2C 01. Bits above the sixteenth
// are dropped.
void PutWord(std::string& s, int v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutTable(std::string& s, const std::vector<TColor>& Table) {
  // The format can only state power-of-two table sizes, so 5 colours give 3 bits and 8 entries,
  // the last three black.
  const size_t entries = size_t{1} << TableBits(Table.size());
  for (size_t i = 0; i < entries; ++i) {
    const TColor c = i < Table.size() ? Table[i] : clBlack;
    s.push_back(static_cast<char>(GetRValue(c)));
    s.push_back(static_cast<char>(GetGValue(c)));
    s.push_back(static_cast<char>(GetBValue(c)));
  }
}

// The rows in the order an interlaced frame stores them.
std::vector<uint8_t> InterlacedOrder(const Frame& f) {
  std::vector<uint8_t> out;
  // With a height of 5 the passes give rows 0, then 4, then 2, then 1 and 3.
  const int starts[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < f.Height; y += steps[pass])
      out.insert(out.end(), f.Pixels.begin() + y * f.Width, f.Pixels.begin() + (y + 1) * f.Width);
  return out;
}

}  // namespace

int TableBits(size_t Colours) {
  int bits = 1;
  while (bits < 8 && (size_t{1} << bits) < Colours) ++bits;
  return bits;
}

// Greedy matching: the longest known string is extended pixel by pixel, and its code is written
// when the next pixel breaks the match. With a code size of 2, pixels 1 1 1 1 give 4, 1, 6, 1, 5,
// where 6 stands for the pair just learned. Pixels must be below the clear code.
std::vector<int> LzwCodes(int MinCodeSize, const std::vector<uint8_t>& Pixels) {
  const int clear = 1 << MinCodeSize;
  std::vector<int> codes{clear};
  if (!Pixels.empty()) {
    // child[prefix * 256 + pixel]: the code of that string, 0 when there is none.
    std::vector<uint16_t> child(4096 * 256, 0);
    std::vector<size_t> used;
    int next = clear + 2;
    int current = Pixels[0];
    for (size_t i = 1; i < Pixels.size(); ++i) {
      const int k = Pixels[i];
      const size_t key = size_t(current) * 256 + size_t(k);
      if (child[key] != 0) {
        current = child[key];
        continue;
      }
      codes.push_back(current);
      if (next < 4096) {
        child[key] = static_cast<uint16_t>(next++);
        used.push_back(key);
      } else {
        // All 4096 codes are taken. The clear code tells the decoder to forget its strings too,
        // and only the slots in use are zeroed.
        codes.push_back(clear);
        for (size_t u : used) child[u] = 0;
        used.clear();
        next = clear + 2;
      }
      current = k;
    }
    codes.push_back(current);
  }
  codes.push_back(clear + 1);
  return codes;
}

std::string SubBlocks(const std::string& Payload) {
  std::string s;
  for (size_t at = 0; at < Payload.size(); at += 255) {
    const size_t n = std::min<size_t>(255, Payload.size() - at);
    s.push_back(static_cast<char>(n));
    s.append(Payload, at, n);
  }
  // An empty payload still gets this terminator; 600 bytes become pieces of 255, 255 and 90 before
  // it.
  s.push_back('\0');
  return s;
}

std::string CodeData(int MinCodeSize, const std::vector<int>& Codes) {
  const int clear = 1 << MinCodeSize;
  int size = MinCodeSize + 1;
  int next = clear + 2;
  bool first = true;
  std::string payload;
  uint32_t bits = 0;
  int count = 0;
  for (int code : Codes) {
    bits |= uint32_t(code) << count;
    count += size;
    while (count >= 8) {
      payload.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
    // The width of the next code follows the decoder's table.
    if (code == clear) {
      size = MinCodeSize + 1;
      next = clear + 2;
      first = true;
    } else if (first) {
      // The first code after a clear adds no entry, since the decoder has no earlier string to
      // extend.
      first = false;
    } else if (next < 4096) {
      ++next;
      // With a code size of 2, next starts at 6 and widths at 3 bits. The third code after a clear
      // brings next to 8, so the fourth is written in 4 bits. Widths stop growing at 12.
      if (next >= (1 << size) && size < 12) ++size;
    }
  }
  if (count > 0) payload.push_back(static_cast<char>(bits & 0xFF));
  return std::string(1, static_cast<char>(MinCodeSize)) + SubBlocks(payload);
}

std::string EncodeFrame(const Frame& f, size_t GlobalColours) {
  std::string s;
  if (f.Control || f.Transparent >= 0 || f.Delay != 0 || f.Disposal != 0) {
    s += "\x21\xF9\x04";
    // Disposal sits in bits 2 to 4 and the transparency flag in bit 0: disposal 2 with a
    // transparent index gives 0x09.
    s.push_back(static_cast<char>(((f.Disposal & 7) << 2) | (f.Transparent >= 0 ? 1 : 0)));
    PutWord(s, f.Delay);
    s.push_back(static_cast<char>(std::max(0, f.Transparent)));
    s.push_back('\0');
  }
  s.push_back(',');
  PutWord(s, f.Left);
  PutWord(s, f.Top);
  PutWord(s, f.Width);
  PutWord(s, f.Height);
  const bool local = !f.LocalTable.empty();
  s.push_back(static_cast<char>((local ? 0x80 | (TableBits(f.LocalTable.size()) - 1) : 0) |
                                (f.Interlaced ? 0x40 : 0)));
  if (local) PutTable(s, f.LocalTable);
  if (!f.Data.empty()) return s + f.Data;
  const size_t colours = local ? f.LocalTable.size() : GlobalColours;
  // A two-colour table needs 1 bit, but GIF image data starts at a code size of 2.
  const int minCodeSize = f.MinCodeSize > 0 ? f.MinCodeSize : std::max(2, TableBits(colours));
  return s +
         CodeData(minCodeSize, LzwCodes(minCodeSize, f.Interlaced ? InterlacedOrder(f) : f.Pixels));
}

std::string Encode(const Picture& Gif) {
  std::string s = "GIF" + Gif.Version;
  PutWord(s, Gif.Width);
  PutWord(s, Gif.Height);
  const bool global = !Gif.GlobalTable.empty();
  s.push_back(static_cast<char>(global ? 0x80 | (TableBits(Gif.GlobalTable.size()) - 1) : 0));
  s.push_back('\0');
  s.push_back('\0');
  if (global) PutTable(s, Gif.GlobalTable);
  if (Gif.Loops >= 0) {
    s += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    PutWord(s, Gif.Loops);
    s.push_back('\0');
  }
  for (const Frame& f : Gif.Frames) s += EncodeFrame(f, Gif.GlobalTable.size());
  s += Gif.Tail;
  if (Gif.Trailer) s.push_back(';');
  return s;
}

}  // namespace fixtures::gif
