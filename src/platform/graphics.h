#pragma once
// Fonts, pens, brushes, canvases and bitmaps.

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/types.h"
