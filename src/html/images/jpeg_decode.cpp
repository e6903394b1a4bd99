#include "html/images/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace jpeg {

namespace {

// libjpeg's own error handler ends the process; this one jumps back to the caller.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(manager->jump, 1);
}

// Warnings of damaged data are not worth a line on stderr for every picture.
void OutputMessage(j_common_ptr) {}

// Holds the decompressor so that every road out destroys it. It is made before any setjmp and
// holds plain data only, so a jump back over the library's calls skips no destructor.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorManager error{};
  bool created = false;

  Decompressor() {
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = ErrorExit;
    error.base.output_message = OutputMessage;
  }
  ~Decompressor() {
    if (created) {
      jpeg_destroy_decompress(&cinfo);
    }
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

// Upper bound of a decoded size, with a margin for the library's own work buffers.
constexpr long kLibraryMemoryLimit = 64L * 1024 * 1024;

// Huffman-coded data spends at least one bit on every 8 × 8 block of the full-size component,
// so a file smaller than that claims more pixels than it can hold. Arithmetic coding has no
// such floor.
bool DataCanHold(const jpeg_decompress_struct& cinfo, size_t size) {
  if (cinfo.arith_code) {
    return true;
  }
  const uint64_t blocks =
      (uint64_t{cinfo.image_width} + 7) / 8 * ((uint64_t{cinfo.image_height} + 7) / 8);
  return blocks <= uint64_t{size} * 8;
}

bool SizeRefused(const jpeg_decompress_struct& cinfo, int64_t maxPixels, size_t size) {
  const int64_t pixels = static_cast<int64_t>(cinfo.image_width) * cinfo.image_height;
  return pixels <= 0 || (maxPixels > 0 && pixels > maxPixels) || !DataCanHold(cinfo, size);
}

// What the decoding found out once it has started; plain data.
struct Started {
  int width = 0;
  int height = 0;
  int components = 0;
};

// The functions below call the library, whose error handler jumps back to their setjmp. They
// keep nothing with a destructor in their own frames (the jump would skip it), and call no code
// of ours that could make one: the target and the colour list are handled in between, by
// Decode.

bool OpenHeader(Decompressor& d, const uint8_t* data, size_t size) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  if (setjmp(d.error.jump) != 0) {
    return false;
  }
  jpeg_create_decompress(&cinfo);
  d.created = true;
  cinfo.mem->max_memory_to_use = kLibraryMemoryLimit;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  return jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
}

bool StartDecoding(Decompressor& d, bool eightBit, JSAMPARRAY colormap, int colormapSize,
                   Started& started) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  if (setjmp(d.error.jump) != 0) {
    return false;
  }
  const bool grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  if (eightBit) {
    if (grayscale) {
      cinfo.out_color_space = JCS_GRAYSCALE;
    } else {
      cinfo.out_color_space = JCS_RGB;
      cinfo.quantize_colors = TRUE;
      cinfo.dither_mode = JDITHER_FS;
      if (colormap != nullptr) {
        cinfo.colormap = colormap;
        cinfo.actual_number_of_colors = colormapSize;
      } else {
        cinfo.desired_number_of_colors = 256;
        cinfo.two_pass_quantize = TRUE;
      }
    }
  } else {
    cinfo.out_color_space = JCS_EXT_BGR;
  }
  jpeg_start_decompress(&cinfo);
  started.width = static_cast<int>(cinfo.output_width);
  started.height = static_cast<int>(cinfo.output_height);
  started.components = cinfo.output_components;
  return true;
}

bool ReadRows(Decompressor& d, PictureTarget& target) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  if (setjmp(d.error.jump) != 0) {
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = target.Row(static_cast<int>(cinfo.output_scanline));
    if (row == nullptr || jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
      return false;
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool ReadHeader(const uint8_t* data, size_t size, int& width, int& height, bool& grayscale) {
  if (data == nullptr || size == 0) {
    return false;
  }
  Decompressor d;
  if (!OpenHeader(d, data, size)) {
    return false;
  }
  width = static_cast<int>(d.cinfo.image_width);
  height = static_cast<int>(d.cinfo.image_height);
  grayscale = d.cinfo.jpeg_color_space == JCS_GRAYSCALE;
  return true;
}

bool Decode(const uint8_t* data, size_t size, const DecodeOptions& options, PictureTarget& target) {
  if (data == nullptr || size == 0 || options.palette.size() > 256) {
    return false;
  }
  // The external colour map: one row per channel, as the library wants it.
  std::vector<JSAMPLE> planes(options.palette.size() * 3);
  JSAMPROW rows[3] = {planes.data(), planes.data() + options.palette.size(),
                      planes.data() + 2 * options.palette.size()};
  for (size_t i = 0; i < options.palette.size(); ++i) {
    for (size_t c = 0; c < 3; ++c) {
      rows[c][i] = options.palette[i][c];
    }
  }
  const bool external = options.eightBit && !options.palette.empty();
  Decompressor d;
  if (!OpenHeader(d, data, size) || SizeRefused(d.cinfo, options.maxPixels, size)) {
    return false;
  }
  Started started;
  if (!StartDecoding(d, options.eightBit, external ? rows : nullptr,
                     static_cast<int>(options.palette.size()), started)) {
    return false;
  }
  if (started.width <= 0 || started.height <= 0 ||
      (started.components != 1 && started.components != 3)) {
    return false;
  }
  const jpeg_decompress_struct& cinfo = d.cinfo;
  ColorMap colors;
  if (cinfo.quantize_colors && cinfo.colormap != nullptr) {
    colors.resize(static_cast<size_t>(cinfo.actual_number_of_colors));
    for (size_t i = 0; i < colors.size(); ++i) {
      for (int c = 0; c < 3; ++c) {
        colors[i][static_cast<size_t>(c)] = cinfo.colormap[c][i];
      }
    }
  }
  if (!target.Begin(started.width, started.height, started.components, colors)) {
    return false;
  }
  return ReadRows(d, target);
}

}  // namespace jpeg
