#pragma once
// The toolkit's own error diffusion onto a palette. The program does not use it: it is the
// peer that the benchmarks measure the picture code's palette reduction against.

#include <memory>

class TBitmap;
class TLogPalette;

namespace platform {

// An 8-bit bitmap over the palette's colours, dithered from the source by the toolkit.
std::unique_ptr<TBitmap> ToolkitDiffuseDither(const TBitmap& source, const TLogPalette& palette);

}  // namespace platform
