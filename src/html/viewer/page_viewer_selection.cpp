// The selection: stretched by dragging, a word chosen by a double click, text found in the
// page, and the selected text copied.
#include <algorithm>
#include <cstring>

#include "html/document/section_list.h"
#include "html/document/text_markers.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/memory_stream.h"

namespace {

// FindInPage looks for at most this much of its text.
constexpr size_t kMaxFindLength = 255;
// A found text this close to the bottom of the view counts as out of it.
constexpr int kFindBottomMargin = 20;

// Letters and digits, the Cyrillic letters of windows-1251 among them.
bool IsWordChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 192;
}

// What the clipboard gets of copied text: the markers that stand for pictures, controls
// and line breaks are no text.
std::string WithoutMarkers(std::string text) {
  std::erase_if(text, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && c != '\r' && c != '\n' && c != '\t';
  });
  return text;
}

}  // namespace

void TPageViewer::ExtendSelection(int X, int Y) {
  if (!selecting_ || sel_anchor_ < 0) return;
  Y = std::clamp(Y, 0, std::max(Height(), 0));
  bool inText = false;
  const int p = PositionAtPoint(X, Y, inText);
  if (p < 0) return;
  if (!no_select_) {
    document_->SelectionStart = std::min(sel_anchor_, p);
    document_->SelectionEnd = std::max(sel_anchor_, p);
    paint_panel_->Invalidate();
  }
  caret_index_ = p;
}

bool TPageViewer::WordAtPoint(int X, int Y, std::string& Word, int& WordEnd, int& BeforeStart) {
  Word.clear();
  bool inText = false;
  const int p = PositionAtPoint(X, Y, inText);
  if (p >= 0) caret_index_ = p;
  if (p < 0 || !inText) return false;
  WordEnd = p;
  BeforeStart = p - 1;
  char c = 0;
  TObject* owner = nullptr;
  if (!document_->CharAt(p, c, owner) || !IsWordChar(c)) return false;
  // A word never runs on into another section.
  auto wordCharAt = [&](int pos, char& ch) {
    TObject* other = nullptr;
    return document_->CharAt(pos, ch, other) && other == owner && IsWordChar(ch);
  };
  Word.assign(1, c);
  ++WordEnd;
  while (wordCharAt(WordEnd, c)) {
    Word += c;
    ++WordEnd;
  }
  while (BeforeStart >= 0 && wordCharAt(BeforeStart, c)) {
    Word.insert(Word.begin(), c);
    --BeforeStart;
  }
  return true;
}

void TPageViewer::DoubleClickSelect(int X, int Y, TShiftState Shift) {
  // The first click of a double click on a link has followed it: the page it left has
  // no word to select.
  if (processing_ || link_just_followed_) return;
  std::string word;
  int wordEnd = 0, beforeStart = 0;
  if (!no_select_ && WordAtPoint(X, Y, word, wordEnd, beforeStart)) {
    document_->SelectionStart = beforeStart + 1;
    document_->SelectionEnd = wordEnd;
    caret_index_ = beforeStart + 1;
    paint_panel_->Invalidate();
  }
  if (OnMouseDouble) OnMouseDouble(this, mbLeft, Shift, X, Y);
}

bool TPageViewer::FindInPage(const std::string& Text, bool MatchCase) {
  // The text ends at its first zero, as the document reads it.
  std::string text(Text.c_str(), std::min(std::strlen(Text.c_str()), kMaxFindLength));
  if (text.empty()) return false;
  const int p = document_->SearchText(caret_index_, text, MatchCase);
  if (p < 0) return false;
  document_->SelectionStart = p;
  document_->SelectionEnd = p + int(text.size());
  caret_index_ = document_->SelectionEnd;
  int x = 0, y = 0;
  if (document_->PositionToXY(paint_panel_->Canvas(), p, x, y)) {
    const int view = ClientHeight();
    if (y < ScrollY() || y > ScrollY() + view - kFindBottomMargin) SetScrollY(y - view / 2);
    Invalidate();
  }
  return true;
}

std::string TPageViewer::SelText() {
  if (document_->SelectionStart >= document_->SelectionEnd) return std::string();
  TMemoryStream stream;
  struct TStreamScope {
    TSectionList* doc;
    ~TStreamScope() { doc->CopyStream = nullptr; }
  } scope{document_.get()};
  document_->CopyStream = &stream;
  document_->CopySelection();
  const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
  return WithoutMarkers(bytes ? std::string(bytes, size_t(stream.Size())) : std::string());
}

void TPageViewer::CopyToClipboard() {
  const std::string text = SelText();
  if (!text.empty()) platform::SetClipboardText(text, platform::CodePageOfCharset(char_set_));
}
