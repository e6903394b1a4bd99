#pragma once
// The texts and button states of the paging bar, worked out from the contents list.

#include <string>

#include "platform/string_list.h"

// The hint of a paging button that has no page to go to.
inline constexpr const char* kNoMorePagesHint =
    "\xC4\xE0\xEB\xFC\xF8\xE5 \xEF\xF3\xF1\xF2\xEE";  // Дальше пусто

struct TPagingTexts {
  bool HasTitle = false;  // false: the page title keeps its text
  std::string Title;
  std::string NextHint;
  std::string PreviousHint;
};

// Title and hints for the entry at pageIndex of the contents list: the title is that entry,
// the hints name its neighbours, or say there is nothing further. The next hint needs the
// title's entry to exist as well.
TPagingTexts PagingTexts(const TStrings& contents, int pageIndex);

// "Страниц: " followed by the number.
std::string PageCountText(int count);

bool PreviousPageEnabled(int pageIndex);
bool NextPageEnabled(int pageIndex, int pageCount);
