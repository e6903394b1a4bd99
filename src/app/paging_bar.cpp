/*
 * Turns a page index and the contents list into the paging bar's texts, checking each index
 * against the list before reading the entry.
 */
#include "app/paging_bar.h"

namespace {

bool HasEntry(const TStrings& list, int index) {
  return index >= 0 && index < list.Count();
}

}  // namespace

TPagingTexts PagingTexts(const TStrings& contents, int pageIndex) {
  TPagingTexts t;
  t.HasTitle = HasEntry(contents, pageIndex);
  if (t.HasTitle) t.Title = contents.Strings(pageIndex);
  // An index of -1 has a neighbour at 0, but with no title entry the hint still says there is
  // nothing further.
  t.NextHint = t.HasTitle && HasEntry(contents, pageIndex + 1) ? contents.Strings(pageIndex + 1)
                                                               : kNoMorePagesHint;
  t.PreviousHint =
      HasEntry(contents, pageIndex - 1) ? contents.Strings(pageIndex - 1) : kNoMorePagesHint;
  return t;
}

std::string PageCountText(int count) {
  return "\xD1\xF2\xF0\xE0\xED\xE8\xF6: " + std::to_string(count);  // Страниц:
}

bool PreviousPageEnabled(int pageIndex) {
  return pageIndex != 0;
}

bool NextPageEnabled(int pageIndex, int pageCount) {
  return pageIndex + 1 < pageCount;
}
