#pragma once
// Small types the viewer control and its users share.

#include <cstdint>

#include "platform/types.h"

// What kind of file the viewer shows.
enum TPageKind : uint8_t { pkHtml = 0, pkText = 1, pkImage = 2 };

enum THTMLBorderStyle { htFocused, htNone, htSingle };

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum htOptionEnum {
  htOverLinksActive,
  htNoLinkUnderline,
  htPrintTableBackground,
  htShowDummyCaret,
  htShowVScroll
};

using ThtmlViewerOptions = TSmallSet<htOptionEnum>;

// A reading position that survives a re-layout: the upper 32 bits are the index + 1
// of a registered section (0 for none), the lower 32 bits the pixel offset from its
// top (or the plain Y when there is no section).
using TViewPosition = int64_t;
