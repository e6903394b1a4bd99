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

// Holds the decompressor so that every road out destroys it. The members are plain data,
// so jumping back over the decoding calls skips no destructor.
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

bool SizeRefused(const jpeg_decompress_struct& cinfo, int64_t maxPixels) {
  const int64_t pixels = static_cast<int64_t>(cinfo.image_width) * cinfo.image_height;
  return pixels <= 0 || (maxPixels > 0 && pixels > maxPixels);
}

// The part that calls the library. Everything it touches lives in the caller's frame or is
// plain data, so a jump back from the error handler leaves nothing half-destroyed; the jump
// only comes from inside the library's calls, never from inside the target's.
bool DecodeInto(Decompressor& d, const uint8_t* data, size_t size, const DecodeOptions& options,
                PictureTarget& target, JSAMPARRAY colormap) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  if (setjmp(d.error.jump) != 0) {
    return false;
  }
  jpeg_create_decompress(&cinfo);
  d.created = true;
  cinfo.mem->max_memory_to_use = kLibraryMemoryLimit;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    return false;
  }
  if (SizeRefused(cinfo, options.maxPixels)) {
    return false;
  }
  const bool grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  if (options.eightBit) {
    if (grayscale) {
      cinfo.out_color_space = JCS_GRAYSCALE;
    } else {
      cinfo.out_color_space = JCS_RGB;
      cinfo.quantize_colors = TRUE;
      cinfo.dither_mode = JDITHER_FS;
      if (colormap != nullptr) {
        cinfo.colormap = colormap;
        cinfo.actual_number_of_colors = static_cast<int>(options.palette.size());
      } else {
        cinfo.desired_number_of_colors = 256;
        cinfo.two_pass_quantize = TRUE;
      }
    }
  } else {
    cinfo.out_color_space = JCS_EXT_BGR;
  }
  jpeg_start_decompress(&cinfo);
  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  const int components = cinfo.output_components;
  if (width <= 0 || height <= 0 || (components != 1 && components != 3)) {
    return false;
  }
  ColorMap colors;
  if (cinfo.quantize_colors && cinfo.colormap != nullptr) {
    colors.resize(static_cast<size_t>(cinfo.actual_number_of_colors));
    for (size_t i = 0; i < colors.size(); ++i) {
      for (int c = 0; c < 3; ++c) {
        colors[i][static_cast<size_t>(c)] = cinfo.colormap[c][i];
      }
    }
  }
  if (!target.Begin(width, height, components, colors)) {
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
  jpeg_decompress_struct& cinfo = d.cinfo;
  if (setjmp(d.error.jump) != 0) {
    return false;
  }
  jpeg_create_decompress(&cinfo);
  d.created = true;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    return false;
  }
  width = static_cast<int>(cinfo.image_width);
  height = static_cast<int>(cinfo.image_height);
  grayscale = cinfo.jpeg_color_space == JCS_GRAYSCALE;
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
  return DecodeInto(d, data, size, options, target, external ? rows : nullptr);
}

}  // namespace jpeg
