#include "html/viewer/page_viewer.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "html/document/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/standard_pictures.h"
#include "html/style/colors.h"
#include "html/viewer/page_reading.h"
#include "html/viewer/paint_panel.h"
#include "html/viewer/scroll_arrangement.h"
#include "html/viewer/scroll_bar32.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/files.h"

namespace {

constexpr size_t kMaxAnchorLength = 255;
constexpr size_t kMaxFixedFontName = 33;

// Shows the hour-glass for a scope and puts the previous cursor back on every road out.
class THourGlass {
 public:
  THourGlass() : saved_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
  ~THourGlass() { Screen->SetCursor(saved_); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  TCursor saved_;
};

// Sets a flag for a scope and puts its previous value back on every road out.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = saved_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

std::string TrimBlanks(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

}  // namespace

// The busy flag for one load or re-layout. It puts back the state it found, so that
// work nested in a load does not end the load's busy time; turning it off never throws
// out of a destructor.
class TPageViewer::TBusyScope {
 public:
  explicit TBusyScope(TPageViewer& viewer) : viewer_(viewer), was_(viewer.processing_) {
    viewer_.SetProcessing(true);
  }
  ~TBusyScope() {
    try {
      viewer_.SetProcessing(was_);
    } catch (...) {
      // A failing OnProcessing handler must not replace the error of the work itself.
    }
  }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TPageViewer& viewer_;
  bool was_;
};

TPageViewer::TPageViewer(TWinControl* parent) : TWinControl(parent) {
  WantAllKeys = true;
  SetBounds(0, 0, 150, 150);

  border_panel_ = new TPanel(this);
  border_panel_->SetAlign(alClient);
  border_panel_->SetBevelInner(bvNone);
  border_panel_->SetBevelOuter(bvNone);
  border_panel_->SetCtl3D(false);
  border_panel_->SetParentColor(true);

  paint_panel_ = new TPaintPanel(this, this);
  paint_panel_->SetBounds(1, 1, 148, 148);
  paint_panel_->SetParentColor(true);
  paint_panel_->OnPaint = [this](TObject* sender) { PaintDocument(sender); };
  paint_panel_->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                     int y) { PanelMouseDown(sender, button, shift, x, y); };
  paint_panel_->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
    PanelMouseMove(sender, shift, x, y);
  };
  paint_panel_->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                   int y) { PanelMouseUp(sender, button, shift, x, y); };

  OnMouseWheel = [this](TObject* sender, TShiftState shift, int delta, TPoint pos, bool& handled) {
    MouseWheelScroll(sender, shift, delta, pos, handled);
  };

  vscroll_ = new T32ScrollBar(this, this);
  vscroll_->SetSmallChange(VScrollSmallChange);
  vscroll_->SetVisible(false);
  vscroll_->SetTabStop(false);
  scroll_width_ = vscroll_->Width();

  hscroll_ = new TScrollBar(this, sbHorizontal);
  hscroll_->SetSmallChange(HScrollSmallChange);
  hscroll_->SetVisible(false);
  hscroll_->SetTabStop(false);
  hscroll_->OnScroll = [this](TObject*, TScrollCode, int& pos) { HScrollChanged(pos); };

  document_ = std::make_unique<TSectionList>(static_cast<TDocumentHost*>(this));
  document_->ControlEntered = [this](TObject* sender) { ScrollControlIntoView(sender); };
  document_->BackgroundChanged = [this](TObject* sender) { SectionBackgroundChanged(sender); };
  document_->ImagesShown = true;
  names_ = document_->Names.get();

  // The defaults go through their setters so that the document gets them too.
  def_background_ = clNone;
  SetDefBackground(clBtnFace);
  def_font_color_ = clBtnText;
  SetDefHotSpotColor(clBlue);
  SetDefOverLinkColor(clBlue);
  SetDefVisitedLinkColor(clPurple);
  visited_max_count_ = 50;
  SetDefFontSize(12);
  def_font_name_ = "Times New Roman";
  def_pre_font_name_.clear();
  SetDefPreFontName("Courier New");
  image_cache_count_ = -1;
  SetImageCacheCount(5);
  ht_options_ = ThtmlViewerOptions{};
  SethtOptions(ThtmlViewerOptions{htPrintTableBackground});

  hover_timer_ = std::make_unique<TTimer>();
  hover_timer_->SetEnabled(false);
  hover_timer_->SetInterval(200);

  animation_timer_ = std::make_unique<TTimer>();
  animation_timer_->SetEnabled(false);
  animation_timer_->OnTimer = [this](TObject*) { document_->AnimateTick(); };

  ArrangeScrollBars();
}

TPageViewer::~TPageViewer() {
  // The document gives its pictures back to the cache before the cache goes.
  if (image_cache_) {
    document_->ClearDocument();
    image_cache_.reset();
  }
  document_.reset();
  hover_timer_.reset();
  animation_timer_.reset();
}

// ---------------------------------------------------------------- busy flag

void TPageViewer::SetProcessing(bool Value) {
  if (processing_ == Value) return;
  processing_ = Value;
  if (!OnProcessing) return;
  // A load asked for from inside this handler would run in the middle of a state change.
  struct TCount {
    int& n;
    explicit TCount(int& c) : n(c) { ++n; }
    ~TCount() { --n; }
  } firing(firing_processing_);
  OnProcessing(this, Value);
}

// ---------------------------------------------------------------- page loading

void TPageViewer::OpenPage(const std::string& FileName) {
  OpenPageOfKind(FileName, pkHtml);
}

void TPageViewer::OpenImagePage(const std::string& FileName) {
  OpenPageOfKind(FileName, pkImage);
}

void TPageViewer::OpenPageOfKind(const std::string& FileName, TPageKind Kind) {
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
    LoadPageFile(FileName, Kind);
  } catch (...) {
    // A read error after the file was found still shows the new page: the history must
    // have it too, or going back would skip the page that was left.
    recordIfChanged();
    throw;
  }
  recordIfChanged();
}

void TPageViewer::LoadPageFile(const std::string& Name, TPageKind Kind) {
  {
    THourGlass hourGlass;
    std::string fileName = Name;
    std::string anchor;
    if (Kind != pkImage) {
      const size_t hash = Name.find('#');
      if (hash != std::string::npos) {
        fileName = Name.substr(0, hash);
        anchor = Name.substr(hash + 1, kMaxAnchorLength);
      }
    }
    refresh_delay_ = 0;
    TBusyScope busy(*this);

    if (!IsRegularFile(fileName)) throw EInOutError("Can't locate file: " + fileName);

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
  // Background pictures of pages come with the document's picture support.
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

void TPageViewer::ShowPendingLayoutErrors() {
  // Shown only once layout is over, so that no paint while the box is up can see a
  // document half laid out.
  if (in_layout_) return;
  std::vector<std::string> errors;
  errors.swap(layout_errors_);
  for (const std::string& message : errors) ShowLayoutError(message);
}

// ---------------------------------------------------------------- document host

void TPageViewer::RepaintRequest() {
  paint_panel_->Invalidate();
}

void TPageViewer::StartAnimationClock(unsigned IntervalMs) {
  animation_timer_->SetInterval(IntervalMs);
  animation_timer_->SetEnabled(true);
}

void TPageViewer::StopAnimationClock() {
  animation_timer_->SetEnabled(false);
}

void TPageViewer::ReportLayoutError(const std::string& Message) {
  layout_errors_.push_back(Message);
}

// ---------------------------------------------------------------- reader host

bool TPageViewer::StreamRequest(const std::string& Src, TMemoryStream*& Stream) {
  if (!OnhtStreamRequest) return false;
  OnhtStreamRequest(this, Src, Stream);
  return true;
}

int TPageViewer::DefaultMarginWidth() {
  return margin_width_;
}

int TPageViewer::DefaultMarginHeight() {
  return margin_height_;
}

bool TPageViewer::HandlesIncludes() {
  return bool(OnInclude);
}

void TPageViewer::IncludeRequest(const std::string& Command, TStringList* Params,
                                 const char*& Buffer, int& BuffSize) {
  if (OnInclude) OnInclude(this, Command, Params, Buffer, BuffSize);
}

void TPageViewer::SoundRequest(const std::string& Src, int Loop, bool Terminate) {
  if (OnSoundRequest) OnSoundRequest(this, Src, Loop, Terminate);
}

void TPageViewer::MetaFound(const std::string& HttpEq, const std::string& Name,
                            const std::string& Content) {
  MetaHandler(this, HttpEq, Name, Content);
}

bool TPageViewer::HandlesScripts() {
  return bool(on_script_);
}

void TPageViewer::ScriptFound(const std::string& Name, const std::string& Language,
                              const std::string& Script) {
  if (on_script_) on_script_(this, Name, Language, Script);
}

void TPageViewer::ShowLayoutError(const std::string& Message) {
  ShowMessage(Message);
}

void TPageViewer::Relayout() {
  TBusyScope busy(*this);
  const TViewPosition pos = ViewPosition();
  LayoutDocument();
  SetViewPosition(pos);
}

// ---------------------------------------------------------------- scrolling

int TPageViewer::SurfaceHeight() const {
  return paint_panel_->Height();
}
int TPageViewer::SurfaceWidth() const {
  return paint_panel_->Width();
}

void TPageViewer::ScrollToY(int Y) {
  const int y = ClampScrollTop(Y, doc_height_, SurfaceHeight());
  vscroll_->SetThumbPos(y);
  document_->SetScrollTop(y);
  Invalidate();
}

int TPageViewer::ScrollY() const {
  return vscroll_->Position32();
}

void TPageViewer::SetScrollY(int Y) {
  int64_t y = std::max(Y, 0);
  y = std::min<int64_t>(y, int64_t{doc_height_} - SurfaceHeight());
  if (y != ScrollY()) ScrollToY(static_cast<int>(std::max<int64_t>(y, 0)));
}

void TPageViewer::VScrollTo(int oldPos, int newPos) {
  document_->SetScrollTop(newPos);
  if (oldPos != newPos) {
    paint_panel_->ScrollContents(0, oldPos - newPos);
    paint_panel_->Update();
  }
}

int TPageViewer::HScrollPos() const {
  return hscroll_->Position();
}

void TPageViewer::SetHScrollPos(int Pos) {
  hscroll_->SetPosition(std::max(0, std::min(Pos, hscroll_->Max() - SurfaceWidth())));
}

void TPageViewer::HScrollChanged(int& ScrollPos) {
  SetFocus();
  ScrollPos = std::max(0, std::min(ScrollPos, hscroll_->Max() - SurfaceWidth()));
  paint_panel_->Invalidate();
}

int TPageViewer::SectionAtY(int Y) const {
  int found = -1;
  if (!document_->Positions) return -1;
  const int n = document_->Positions->Count();
  for (int i = 0; i < n; ++i) {
    if (document_->Positions->Items(i)->DocumentY() <= Y) found = i;
  }
  return found;
}

TViewPosition TPageViewer::ViewPosition() const {
  const int y = ScrollY();
  const int index = SectionAtY(y);
  if (index < 0) return y;
  const int64_t offset = int64_t{y} - document_->Positions->Items(index)->DocumentY();
  return (static_cast<int64_t>(index + 1) << 32) | static_cast<uint32_t>(offset);
}

void TPageViewer::SetViewPosition(TViewPosition V) {
  const int64_t upper = V >> 32;
  const uint32_t lower = static_cast<uint32_t>(V & 0xFFFFFFFF);
  if (upper <= 0) {
    ScrollToY(static_cast<int>(std::min<uint32_t>(lower, INT32_MAX)));
    return;
  }
  const int64_t index = upper - 1;
  if (!document_->Positions || index >= document_->Positions->Count()) return;
  const int64_t y =
      int64_t{document_->Positions->Items(static_cast<int>(index))->DocumentY()} + lower;
  ScrollToY(static_cast<int>(std::min<int64_t>(y, INT32_MAX)));
}

bool TPageViewer::GoToAnchor(const std::string& Name) {
  if (Name.empty()) return false;
  std::string key = Name[0] == '#' ? Name.substr(1) : Name;
  key = platform::UpperCase1251(key);
  int index = -1;
  if (!names_ || !names_->Find(key, index)) return false;
  if (TIDObject* target = dynamic_cast<TIDObject*>(names_->Objects(index))) {
    ScrollToY(target->DocumentY());
  }
  SetHScrollPos(0);
  RecordVisitedLink(page_file_name_ + "#" + (Name[0] == '#' ? Name.substr(1) : Name));
  return true;
}

void TPageViewer::MouseWheelScroll(TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled) {
  SetScrollY(ScrollY() - WheelDelta / 2);
  Handled = true;
}

void TPageViewer::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (panning_) {
    panning_ = false;
    paint_panel_->SetCursor(Cursor());
    return;
  }
  TScrollKey scrollKey;
  switch (Key) {
    case VK_PRIOR:
      scrollKey = TScrollKey::PageUp;
      break;
    case VK_NEXT:
      scrollKey = TScrollKey::PageDown;
      break;
    case VK_END:
      scrollKey = TScrollKey::End;
      break;
    case VK_HOME:
      scrollKey = TScrollKey::Home;
      break;
    case VK_UP:
      scrollKey = TScrollKey::LineUp;
      break;
    case VK_DOWN:
      scrollKey = TScrollKey::LineDown;
      break;
    case VK_LEFT:
      SetHScrollPos(HScrollPos() - hscroll_->SmallChange());
      paint_panel_->Invalidate();
      return;
    case VK_RIGHT:
      SetHScrollPos(HScrollPos() + hscroll_->SmallChange());
      paint_panel_->Invalidate();
      return;
    default:
      return;
  }
  const int old = ScrollY();
  const int pos =
      KeyScrollTarget(scrollKey, old, vscroll_->LargeChange(), doc_height_, SurfaceHeight());
  vscroll_->SetThumbPos(pos);
  document_->SetScrollTop(pos);
  if (std::abs(old - pos) == vscroll_->SmallChange()) {
    paint_panel_->ScrollContents(0, old - pos);
    paint_panel_->Update();
  } else {
    paint_panel_->Invalidate();
  }
}

// ---------------------------------------------------------------- layout of the children

void TPageViewer::ArrangeScrollBars() {
  TScrollArrangementInput in;
  in.ViewerWidth = Width();
  in.ViewerHeight = Height();
  in.BarWidth = scroll_width_;
  in.DocWidth = doc_width_;
  in.DocHeight = doc_height_;
  in.ScrollBars = scroll_bars_;
  in.ShowVScroll = ht_options_.Contains(htShowVScroll);
  in.NoBorder = border_style_ == htNone;
  const TScrollArrangement a = ArrangeScrollGeometry(in);
  doc_width_ = a.DocWidth;

  border_panel_->SetVisible(false);
  if (a.Border != 0) border_panel_->SetVisible(true);
  paint_panel_->SetBounds(a.Surface.Left, a.Surface.Top, a.Surface.Width, a.Surface.Height);

  hscroll_->SetVisible(a.HVisible);
  hscroll_->SetLargeChange(a.HLargeChange);
  hscroll_->SetBounds(a.HBounds.Left, a.HBounds.Top, a.HBounds.Width, a.HBounds.Height);
  hscroll_->SetParams(hscroll_->Position(), 0, a.HMax);
  hscroll_->SetPageSize(a.HPage);

  vscroll_->SetBounds(a.VBounds.Left, a.VBounds.Top, a.VBounds.Width, a.VBounds.Height);
  vscroll_->SetLargeChange(a.VLargeChange);
  vscroll_->SetVisible(a.VVisible);
  vscroll_->SetEnabled(a.VEnabled);
  vscroll_->ApplyScrollInfo(vscroll_->Position32(), a.VPage, 0, a.VMax);
}

void TPageViewer::Resize() {
  TWinControl::Resize();
  if (!document_) return;
  if (!processing_) {
    Relayout();
  } else {
    ArrangeScrollBars();
  }
  if (SurfaceHeight() > doc_height_) {
    SetViewPosition(0);
  } else {
    ScrollToY(ScrollY());
  }
  SetHScrollPos(HScrollPos());
}

void TPageViewer::Invalidate() {
  TWinControl::Invalidate();
  paint_panel_->Invalidate();
}

// ---------------------------------------------------------------- painting

void TPageViewer::PaintDocument(TObject*) {
  if (in_layout_) return;
  TCanvas* canvas = paint_panel_->WorkCanvas();
  if (!canvas) return;
  const TRect clip = Rect(0, 1, paint_panel_->Width(), paint_panel_->Height());
  document_->PaintContent(canvas, clip, MaxScrollWidth, -HScrollPos(), 0, 0, 0);
}

void TPageViewer::UpdateBorder() {
  const bool single = (Focused() && border_style_ == htFocused) || border_style_ == htSingle;
  const TBorderStyle style = single ? bsSingle : bsNone;
  // Every paint of the surface asks for this: repainting the border only when it
  // changes keeps the two from asking each other for paints for ever.
  if (border_panel_->BorderStyle() == style) return;
  border_panel_->SetBorderStyle(style);
  border_panel_->Invalidate();
}

void TPageViewer::DoEnter() {
  TWinControl::DoEnter();
  UpdateBorder();
}

void TPageViewer::DoExit() {
  TWinControl::DoExit();
  UpdateBorder();
}

// ---------------------------------------------------------------- properties

void TPageViewer::SetDefBackground(TColor Value) {
  if (processing_) return;
  def_background_ = Value;
  document_->BackgroundColor = Value;
  SetColor(Value);
  Invalidate();
}

void TPageViewer::SetDefPreFontName(const std::string& Value) {
  if (platform::SameText1251(Value, document_->FixedFontName)) return;
  def_pre_font_name_ = Value;
  document_->FixedFontName = Value.substr(0, kMaxFixedFontName);
}

void TPageViewer::SetDefFontSize(int Value) {
  def_font_size_ = std::max(Value, 6);
}

void TPageViewer::SetDefHotSpotColor(TColor Value) {
  def_hot_spot_color_ = Value;
  document_->LinkColor = Value;
}

void TPageViewer::SetDefVisitedLinkColor(TColor Value) {
  def_visited_link_color_ = Value;
  document_->VisitedColor = Value;
}

void TPageViewer::SetDefOverLinkColor(TColor Value) {
  def_over_link_color_ = Value;
  document_->HoverColor = Value;
}

void TPageViewer::SetBorderStyle(THTMLBorderStyle Value) {
  if (Value == border_style_) return;
  border_style_ = Value;
  UpdateBorder();
}

void TPageViewer::SetScrollBars(TScrollStyle Value) {
  if (Value == scroll_bars_) return;
  scroll_bars_ = Value;
  {
    TBusyScope busy(*this);
    LayoutDocument();
  }
  Invalidate();
}

void TPageViewer::SethtOptions(ThtmlViewerOptions Value) {
  if (Value == ht_options_) return;
  ht_options_ = Value;
  document_->HoverLinksActive = Value.Contains(htOverLinksActive);
  document_->PrintBackgrounds = Value.Contains(htPrintTableBackground);
  document_->DummyCaret = Value.Contains(htShowDummyCaret);
}

bool TPageViewer::ViewImages() const {
  return document_->ImagesShown;
}

void TPageViewer::SetViewImages(bool Value) {
  if (Value == document_->ImagesShown || processing_) return;
  THourGlass hourGlass;
  TBusyScope busy(*this);
  document_->ImagesShown = Value;
  if (document_->Count() > 0) {
    FetchBackgroundPicture();
    const TViewPosition pos = ViewPosition();
    LayoutDocument();
    SetViewPosition(pos);
    Invalidate();
  }
}

void TPageViewer::SetImageCacheCount(int Value) {
  Value = std::clamp(Value, 0, 20);
  if (Value == image_cache_count_) return;
  image_cache_count_ = Value;
  if (image_cache_) image_cache_->SetAgeLimit(Value);
}

void TPageViewer::SetNoSelect(bool Value) {
  if (Value == no_select_) return;
  no_select_ = Value;
  if (Value) {
    document_->SelectionStart = -1;
    document_->SelectionEnd = -1;
    Invalidate();
  }
}

void TPageViewer::SetServerRoot(const std::string& Value) {
  server_root_ = TrimBlanks(Value);
  if (!server_root_.empty() && server_root_.back() == '\\') server_root_.pop_back();
}

void TPageViewer::SetCaretIndex(int Value) {
  if (Value >= 0) caret_index_ = Value;
}

// ---------------------------------------------------------------- document callbacks

void TPageViewer::SectionBackgroundChanged(TObject*) {
  SetColor(document_->BackgroundColor | PaletteRgbFlag);
}

void TPageViewer::ScrollControlIntoView(TObject* Sender) {
  auto* control = dynamic_cast<TIDObject*>(Sender);
  if (!control) return;
  const int y = control->DocumentY();
  if (y < ScrollY() || y > ScrollY() + ClientHeight() - 20) {
    SetScrollY(y - ClientHeight() / 2);
    Invalidate();
  }
}

void TPageViewer::SetOnFormSubmit(TFormSubmitEvent Value) {
  on_form_submit_ = std::move(Value);
  if (on_form_submit_) {
    document_->SubmitRequest = [this](TObject* sender, const std::string& action,
                                      const std::string& target, const std::string& encType,
                                      const std::string& method, TStringList* results) {
      QueueFormSubmit(sender, action, target, encType, method, results);
    };
  } else {
    document_->SubmitRequest = nullptr;
  }
}

void TPageViewer::SetOnBitmapRequest(TGetBitmapEvent Value) {
  on_bitmap_request_ = Value;
  document_->OnBitmapRequest = std::move(Value);
}

void TPageViewer::SetOnImageRequest(TGetImageEvent Value) {
  on_image_request_ = Value;
  document_->OnImageRequest = std::move(Value);
}

void TPageViewer::SetOnScript(TScriptEvent Value) {
  on_script_ = std::move(Value);
}

void TPageViewer::SetOnObjectClick(TObjectClickEvent Value) {
  on_object_click_ = Value;
  document_->OnObjectClick = std::move(Value);
}

void TPageViewer::SetOnPanelCreate(TPanelCreateEvent Value) {
  on_panel_create_ = Value;
  document_->OnPanelCreate = std::move(Value);
}

void TPageViewer::SetOnPanelDestroy(TPanelDestroyEvent Value) {
  on_panel_destroy_ = Value;
  document_->OnPanelDestroy = std::move(Value);
}

void TPageViewer::QueueFormSubmit(TObject*, const std::string& Action, const std::string& Target,
                                  const std::string& EncType, const std::string& Method,
                                  TStringList* Results) {
  if (!on_form_submit_) return;
  form_action_ = Action;
  form_target_ = Target;
  form_enc_type_ = EncType;
  form_method_ = Method;
  form_results_ = Results;
  platform::PostCall(this, [this] {
    if (on_form_submit_) {
      on_form_submit_(this, form_action_, form_target_, form_enc_type_, form_method_,
                      form_results_);
    }
  });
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

// ---------------------------------------------------------------- history (the least that
// page loading needs; moving through it and visited links come with link following)

void TPageViewer::PushHistory(const std::string& Name, const std::string& Title,
                              TViewPosition Position, TPageKind Kind) {
  if (history_max_count_ < 1 || page_file_name_.empty()) return;
  if (Name == page_file_name_ && Kind == page_kind_ && Position == ViewPosition()) return;
  if (history_files_.Count() > 0 && !Name.empty()) {
    history_files_.SetStrings(history_pos_, Name);
    history_titles_.SetStrings(history_pos_, Title);
    history_positions_[history_pos_] = {Position, Kind};
    for (int i = 0; i < history_pos_; ++i) {
      history_files_.Delete(0);
      history_titles_.Delete(0);
      history_positions_.erase(history_positions_.begin());
    }
  }
  history_pos_ = 0;
  history_files_.Insert(0, page_file_name_);
  history_titles_.Insert(0, page_title_);
  history_positions_.insert(history_positions_.begin(), {ViewPosition(), page_kind_});
  if (history_files_.Count() > history_max_count_) {
    history_files_.Delete(history_max_count_);
    history_titles_.Delete(history_max_count_);
    history_positions_.erase(history_positions_.begin() + history_max_count_);
  }
  if (OnHistoryChange) OnHistoryChange(this);
}

void TPageViewer::EmptyHistory() {
  const bool had = history_files_.Count() > 0;
  history_files_.Clear();
  history_titles_.Clear();
  history_positions_.clear();
  history_pos_ = 0;
  if (had && OnHistoryChange) OnHistoryChange(this);
}

void TPageViewer::SetHistoryMaxCount(int Value) {
  if (Value < 0 || Value == history_max_count_) return;
  if (Value < history_max_count_) EmptyHistory();
  history_max_count_ = Value;
}

void TPageViewer::SetHistoryPos(int I) {
  if (I == history_pos_ || I < 0 || I >= history_files_.Count() || processing_ ||
      firing_processing_ > 0) {
    return;
  }
  if (!page_file_name_.empty()) {
    history_files_.SetStrings(history_pos_, page_file_name_);
    history_titles_.SetStrings(history_pos_, page_title_);
    history_positions_[history_pos_] = {ViewPosition(), page_kind_};
  }
  const PositionObj entry = history_positions_[I];
  const std::string file = history_files_[I];
  if (file != page_file_name_ || entry.PageKind != page_kind_) LoadPageFile(file, entry.PageKind);
  SetViewPosition(entry.ScrollPosition);
  history_pos_ = I;
  if (OnHistoryChange) OnHistoryChange(this);
}

// Visited links are not kept yet; links keep their plain look.
void TPageViewer::MarkVisitedLinks() {}
void TPageViewer::RecordVisitedLink(const std::string&) {}

void TPageViewer::SetVisitedMaxCount(int Value) {
  visited_max_count_ = std::max(Value, 0);
}

std::string TPageViewer::ResolveFileName(const std::string& Reference) {
  // Relative to the shown page's folder; the full rules come with link following.
  const std::string r = TrimBlanks(Reference);
  const bool absolute = !r.empty() && (r[0] == '/' || r[0] == '\\');
  if (absolute || page_file_name_.empty()) return ExpandFileName(r);
  return ExpandFileName(ExtractFilePath(page_file_name_) + r);
}

void TPageViewer::PanelMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  MouseDown(Button, Shift, X, Y);
  SetFocus();
}

void TPageViewer::PanelMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  MouseMove(Shift, X, Y);
}

void TPageViewer::PanelMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  MouseUp(Button, Shift, X, Y);
}

// Printing and finding are not built yet.
void TPageViewer::PrintRange(int, int) {}
bool TPageViewer::FindInPage(const std::string&, bool) {
  return false;
}
