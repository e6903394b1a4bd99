/*
 * Builds the viewer control and keeps its settings in step with the document it shows. The
 * constructor creates the panels, scroll bars, document and timers, then applies the defaults, and
 * mouse, paint, scroll and timer events are routed to the viewer's own methods. Most setters store
 * a value and copy it to the document, and some also lay out or repaint. The processing flag is
 * shared state: while it is set, some setters ignore their call.
 */
#include "html/viewer/page_viewer.h"

#include <algorithm>

#include "html/core/path_helpers.h"
#include "html/document/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/style/colors.h"
#include "html/viewer/page_viewer_scopes.h"
#include "html/viewer/paint_panel.h"
#include "html/viewer/scroll_arrangement.h"
#include "html/viewer/scroll_bar32.h"
#include "platform/code_page.h"

namespace {

// Counted in bytes; SetDefPreFontName cuts the name passed to the document to this length.
constexpr size_t kMaxFixedFontName = 33;
// How often the mouse is looked for over links.
constexpr unsigned kHoverCheckInterval = 200;
// Steps of scrolling while a selection is dragged past an edge, or while panning.
constexpr unsigned kAutoScrollInterval = 100;
// The smallest default font size, and the largest age of the image cache.
constexpr int kMinDefFontSize = 6;
constexpr int kMaxImageCacheCount = 20;

}  // namespace

TPageViewer::TPageViewer(TWinControl* parent) : TWinControl(parent) {
  WantAllKeys = true;
  SetBounds(0, 0, 150, 150);

  // The handlers set on these controls, the document and the timers capture this, so none of them
  // may fire once the viewer is gone.
  border_panel_ = new TPanel(this);
  border_panel_->SetAlign(alClient);
  border_panel_->SetBevelInner(bvNone);
  border_panel_->SetBevelOuter(bvNone);
  border_panel_->SetCtl3D(false);
  border_panel_->SetParentColor(true);

  paint_panel_ = new TPaintPanel(this, this);
  // Inside the initial 150 by 150 bounds this leaves one pixel free on each side.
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

  // Must exist before the default setters below run, because they write straight into it.
  document_ = std::make_unique<TSectionList>(static_cast<TDocumentHost*>(this));
  document_->ControlEntered = [this](TObject* sender) { ScrollControlIntoView(sender); };
  document_->BackgroundChanged = [this](TObject* sender) { SectionBackgroundChanged(sender); };
  document_->ImagesShown = true;
  // A borrowed pointer: the document owns the names, so it is valid only while document_ lives.
  names_ = document_->Names.get();

  // The defaults go through their setters so that the document gets them too.
  def_background_ = clNone;
  SetDefBackground(clBtnFace);
  // Kept in the viewer only; this assignment does not reach the document.
  def_font_color_ = clBtnText;
  SetDefHotSpotColor(clBlue);
  SetDefOverLinkColor(clBlue);
  SetDefVisitedLinkColor(clPurple);
  visited_max_count_ = 50;
  SetDefFontSize(12);
  def_font_name_ = "Times New Roman";
  def_pre_font_name_.clear();
  SetDefPreFontName("Courier New");
  // A value the clamp can never produce, so the setter sees a change and stores 5. There is no
  // cache yet to receive the limit.
  image_cache_count_ = -1;
  SetImageCacheCount(5);
  // Starting from an empty set makes the next call differ from the stored options. Were the two
  // equal, the setter would return early and the document would not get its flags.
  ht_options_ = ThtmlViewerOptions{};
  SethtOptions(ThtmlViewerOptions{htPrintTableBackground});

  hover_timer_ = std::make_unique<TTimer>();
  // The timers start switched off, so no tick arrives while the viewer is still being built.
  hover_timer_->SetEnabled(false);
  hover_timer_->SetInterval(kHoverCheckInterval);
  hover_timer_->OnTimer = [this](TObject*) { HoverTimerTick(); };

  auto_scroll_timer_ = std::make_unique<TTimer>();
  auto_scroll_timer_->SetEnabled(false);
  auto_scroll_timer_->SetInterval(kAutoScrollInterval);
  auto_scroll_timer_->OnTimer = [this](TObject*) { AutoScrollTick(); };

  animation_timer_ = std::make_unique<TTimer>();
  animation_timer_->SetEnabled(false);
  animation_timer_->OnTimer = [this](TObject*) { document_->AnimateTick(); };

  // Left until last, when the panels, both bars and the document exist.
  ArrangeScrollBars();
}

// The resets are written out so that the order is fixed here and not by the order in which the
// members are declared.
TPageViewer::~TPageViewer() {
  // The document gives its pictures back to the cache before the cache goes.
  if (image_cache_) {
    document_->ClearDocument();
    image_cache_.reset();
  }
  document_.reset();
  hover_timer_.reset();
  auto_scroll_timer_.reset();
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

// ---------------------------------------------------------------- properties

void TPageViewer::SetDefBackground(TColor Value) {
  // A change asked for while busy is dropped, not postponed.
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
  // Smaller sizes are raised to the minimum, so 4 becomes 6. The document is not told here.
  def_font_size_ = std::max(Value, kMinDefFontSize);
}

// This and the two link colour setters below only store the colour here and in the document; they
// ask for neither a layout nor a repaint.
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
  // These three options are mirrored in document flags; the others are only stored. Nothing is
  // laid out or repainted here.
  document_->HoverLinksActive = Value.Contains(htOverLinksActive);
  document_->PrintBackgrounds = Value.Contains(htPrintTableBackground);
  document_->DummyCaret = Value.Contains(htShowDummyCaret);
}

bool TPageViewer::ViewImages() const {
  // The document holds the only copy of this switch.
  return document_->ImagesShown;
}

void TPageViewer::SetViewImages(bool Value) {
  if (Value == document_->ImagesShown || processing_) return;
  THourGlass hourGlass;
  TBusyScope busy(*this);
  document_->ImagesShown = Value;
  // Pictures and their boxes measure differently now.
  ++document_->WidthsGeneration;
  if (document_->Count() > 0) {
    FetchBackgroundPicture();
    // Read before the new layout and put back after it, since pictures that appear or vanish
    // change the heights above the reader's place.
    const TViewPosition pos = ViewPosition();
    LayoutDocument();
    SetViewPosition(pos);
    Invalidate();
  }
}

void TPageViewer::SetImageCacheCount(int Value) {
  // Clamped before the comparison, so asking for 50 when the limit is already 20 changes nothing.
  Value = std::clamp(Value, 0, kMaxImageCacheCount);
  if (Value == image_cache_count_) return;
  image_cache_count_ = Value;
  if (image_cache_) image_cache_->SetAgeLimit(Value);
}

void TPageViewer::SetNoSelect(bool Value) {
  if (Value == no_select_) return;
  no_select_ = Value;
  // Forbidding selection also drops the current one; allowing it again leaves nothing to redraw.
  if (Value) {
    document_->SelectionStart = -1;
    document_->SelectionEnd = -1;
    Invalidate();
  }
}

void TPageViewer::SetServerRoot(const std::string& Value) {
  server_root_ = TrimBlanks(Value);
  // Removes one trailing backslash at most, and the empty test protects back().
  if (!server_root_.empty() && server_root_.back() == '\\') server_root_.pop_back();
}

void TPageViewer::SetCaretIndex(int Value) {
  // Negative positions are ignored and the old index stays.
  if (Value >= 0) caret_index_ = Value;
}

// ---------------------------------------------------------------- events the document raises

void TPageViewer::SectionBackgroundChanged(TObject*) {
  // Recolours the window only; def_background_ keeps the viewer's default.
  SetColor(document_->BackgroundColor | PaletteRgbFlag);
}

void TPageViewer::SetOnBitmapRequest(TGetBitmapEvent Value) {
  // The viewer's copy is taken first because the next line moves Value away. The other request,
  // click and panel setters that forward their handler follow the same order.
  on_bitmap_request_ = Value;
  document_->OnBitmapRequest = std::move(Value);
}

void TPageViewer::SetOnImageRequest(TGetImageEvent Value) {
  on_image_request_ = Value;
  document_->OnImageRequest = std::move(Value);
}

void TPageViewer::SetOnScript(TScriptEvent Value) {
  // Unlike its neighbours, this handler stays with the viewer and is not handed to the document
  // here.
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

