#pragma once
// The parts built alongside the document that it drives directly.

#include "html/document/font_runs.h"
#include "html/document/indent_manager.h"
#include "html/document/inline_objects.h"
#include "html/images/bitmap_cache.h"
#include "html/style/style_list.h"
