// Loading a page: the file is read into the document, laid out and shown, and the
// history records the page that was left.
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "html/core/path_helpers.h"
#include "html/document/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/standard_pictures.h"
#include "html/reader/html_reader.h"
#include "html/viewer/page_reading.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/page_viewer_scopes.h"
#include "html/viewer/paint_panel.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/files.h"

namespace {

constexpr size_t kMaxAnchorLength = 255;

// The file and the anchor of a page name. The anchor starts after the first "#" that
// follows the last folder separator, so that books in folders such as "C#" open. When
// every "#" stands before it, the "#" belongs to a folder unless the whole name is no
// file and a shorter one is: an anchor may hold a "/" itself.
void SplitPageName(const std::string& Name, std::string& File, std::string& Anchor) {
  File = Name;
  Anchor.clear();
  const size_t first = Name.find('#');
  if (first == std::string::npos) return;
  const size_t separator = Name.find_last_of("/\\");
  size_t split = std::string::npos;
  if (separator == std::string::npos || separator < first) {
    split = first;
  } else if (const size_t after = Name.find('#', separator); after != std::string::npos) {
    split = after;
  } else if (!IsRegularFile(Name)) {
    for (size_t at = first; at != std::string::npos && split == std::string::npos;
         at = Name.find('#', at + 1))
      if (IsRegularFile(Name.substr(0, at))) split = at;
  }
  if (split == std::string::npos) return;
  File = Name.substr(0, split);
  Anchor = Name.substr(split + 1, kMaxAnchorLength);
}

}  // namespace

void TPageViewer::OpenPage(const std::string& FileName) {
  OpenPageOfKind(FileName, pkHtml);
}

void TPageViewer::OpenPage(const std::string& FileName, const std::string& Anchor) {
  OpenPageOfKind(FileName, pkHtml, &Anchor);
}

void TPageViewer::OpenImagePage(const std::string& FileName) {
  OpenPageOfKind(FileName, pkImage);
}

void TPageViewer::OpenPageOfKind(const std::string& FileName, TPageKind Kind,
                                 const std::string* Anchor) {
  if (processing_ || firing_processing_ > 0 || FileName.empty()) return;
  const std::string oldName = page_file_name_;
  const std::string oldTitle = page_title_;
  const TViewPosition oldPos = ViewPosition();
  const TPageKind oldKind = page_kind_;
  auto recordIfChanged = [&] {
    if (page_file_name_ != oldName || page_kind_ != oldKind) {
      PushHistory(oldName, oldTitle, oldPos, oldKind);
    }
  };
  try {
    LoadPageFile(FileName, Kind, Anchor);
  } catch (...) {
    // A read error after the file was found still shows the new page: the history must
    // have it too, or going back would skip the page that was left.
    recordIfChanged();
    throw;
  }
  recordIfChanged();
}

void TPageViewer::LoadPageFile(const std::string& Name, TPageKind Kind,
                               const std::string* Anchor) {
  {
    THourGlass hourGlass;
    std::string fileName = Name;
    std::string anchor;
    if (Anchor)
      anchor = Anchor->substr(0, kMaxAnchorLength);
    else if (Kind != pkImage)
      SplitPageName(Name, fileName, anchor);
    refresh_delay_ = 0;
    TBusyScope busy(*this);

    if (!IsRegularFile(fileName)) throw EInOutError("Can't locate file: " + fileName);
    // A page too large is refused before the shown one is cleared.
    if (Kind != pkImage && FileSizeOf(fileName) > int64_t(MaxPageBytes))
      throw EInOutError(PageTooLargeMessage(fileName));

    PrepareLoad();
    caret_index_ = 0;
    sel_anchor_ = -1;
    const std::string oldFile = page_file_name_;
    page_file_name_ = ExpandFileName(fileName);
    page_kind_ = Kind;

    std::exception_ptr readError;
    THtmlReadResult read;
    try {
      if (Kind == pkHtml && OnSoundRequest) OnSoundRequest(this, "", 0, true);
      read = ReadPageIntoDocument(reader_, document_.get(), Kind, fileName);
    } catch (...) {
      readError = std::current_exception();
    }

    // What was read so far is laid out and shown, whether or not the read failed.
    AfterParse(read);
    MarkVisitedLinks();
    if (anchor.empty() || !GoToAnchor(anchor)) {
      if (page_file_name_ != oldFile) {
        ScrollToY(0);
        SetHScrollPos(0);
      } else {
        // The same file read again keeps its place, as far as its new length allows.
        ScrollToY(ScrollY());
      }
    }
    paint_panel_->Invalidate();
    if (readError) std::rethrow_exception(readError);
  }
  if (refresh_delay_ > 0 && OnMetaRefresh) OnMetaRefresh(this, refresh_delay_, refresh_url_);
}

void TPageViewer::PrepareLoad() {
  if (!image_cache_) {
    image_cache_ = std::make_unique<TStringBitmapList>();
    image_cache_->SetSorted(true);
    image_cache_->SetAgeLimit(image_cache_count_);
    document_->ImageCache = image_cache_.get();
  }
  document_->ClearDocument();
  image_cache_->AgeAndPurge();
  document_->SetDefaults(def_font_name_, def_pre_font_name_, def_font_size_, def_font_color_,
                         def_hot_spot_color_, def_visited_link_color_, def_over_link_color_,
                         def_background_, ht_options_.Contains(htOverLinksActive),
                         !ht_options_.Contains(htNoLinkUnderline), char_set_, margin_height_,
                         margin_width_);
}

void TPageViewer::AfterParse(const THtmlReadResult& Read) {
  page_title_ = Read.Title;
  base_ = Read.Base;
  base_target_ = Read.BaseTarget;
  {
    TFlagScope inLayout(in_layout_);
    FetchBackgroundPicture();
    LayoutDocument();
  }
  ShowPendingLayoutErrors();
}

void TPageViewer::FetchBackgroundPicture() {
  document_->BackgroundImage();
}

void TPageViewer::LayoutDocument() {
  doc_width_ = 0;
  {
    TFlagScope inLayout(in_layout_);
    int width = Width() - (border_style_ == htNone ? 1 : 3);
    if (scroll_bars_ == ssVertical || scroll_bars_ == ssBoth) width -= scroll_width_;
    int curs = 0;
    doc_height_ = document_->ComputeLayout(paint_panel_->Canvas(), 0, std::max(0, width),
                                           ClientHeight(), doc_width_, curs);
    ArrangeScrollBars();
    // The component's own I-beam is easier to see over text than the system's.
    if (Cursor() == crIBeam) SetCursor(ThickIBeamCursor);
  }
  ShowPendingLayoutErrors();
}

void TPageViewer::Relayout() {
  TBusyScope busy(*this);
  const TViewPosition pos = ViewPosition();
  LayoutDocument();
  SetViewPosition(pos);
}

void TPageViewer::ShowPendingLayoutErrors() {
  // Shown only once layout is over, so that no paint while the box is up can see a
  // document half laid out.
  if (in_layout_) return;
  std::vector<std::string> errors;
  errors.swap(layout_errors_);
  for (const std::string& message : errors) ShowLayoutError(message);
}

void TPageViewer::ShowLayoutError(const std::string& Message) {
  ShowMessage(Message);
}

void TPageViewer::MetaHandler(TObject*, const std::string& HttpEq, const std::string& Name,
                              const std::string& Content) {
  if (OnMeta) OnMeta(this, HttpEq, Name, Content);
  if (!OnMetaRefresh || !platform::SameText1251(HttpEq, "refresh")) return;
  const size_t semi = Content.find(';');
  const std::string number = TrimBlanks(Content.substr(0, semi));
  int delay = -1;
  if (!number.empty()) {
    char* end = nullptr;
    const long v = std::strtol(number.c_str(), &end, 10);
    if (end && *end == '\0' && v >= 0 && v <= INT32_MAX) delay = static_cast<int>(v);
  }
  if (delay < 0) return;
  if (delay == 0) delay = 1;
  const std::string upper = platform::UpperCase1251(Content);
  const size_t url = upper.find("URL=");
  refresh_url_ = url == std::string::npos ? std::string() : Content.substr(url + 4);
  refresh_delay_ = delay;
}
