#pragma once
// Small media files made by the tests themselves, and a wait for what the player does in the
// background.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/application.h"

namespace media_files {

inline void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A mono 16-bit PCM WAV file: Ms milliseconds of a 440 Hz tone.
inline std::string ToneWav(int Ms) {
  const int rate = 16000, samples = rate * Ms / 1000;
  std::string data;
  for (int i = 0; i < samples; ++i)
    Put16(data, uint16_t(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
  std::string out = "RIFF";
  Put32(out, uint32_t(36 + data.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, uint32_t(data.size()));
  return out + data;
}

// A 24-bit BMP file of one colour (red, green, blue).
inline std::string SolidBmp(int W, int H, uint8_t R, uint8_t G, uint8_t B) {
  const int row = (W * 3 + 3) / 4 * 4;
  std::string out = "BM";
  Put32(out, uint32_t(54 + row * H));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(W));
  Put32(out, uint32_t(H));
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) out += {char(B), char(G), char(R)};
    out.append(size_t(row - W * 3), '\0');
  }
  return out;
}

// Handles events until Done() holds; false when Ms milliseconds pass first.
template <typename Pred>
bool WaitFor(Pred Done, int Ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    platform::ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace media_files
