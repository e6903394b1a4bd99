#pragma once
// TPageViewer: the scrolling control that loads, lays out and paints one HTML page at a
// time. It owns the document, the image cache it shares, its drawing surface and bars.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "html/document/document_host.h"
#include "html/document/section_list.h"
#include "html/core/url_target.h"
#include "html/reader/html_reader.h"
#include "html/reader/reader_host.h"
#include "html/viewer/viewer_types.h"
#include "platform/controls.h"
#include "platform/string_list.h"
#include "platform/types.h"

class TStringBitmapList;
class TImageObj;
class TPaintPanel;
class T32ScrollBar;
class TCanvas;

using THotSpotEvent = std::function<void(TObject* Sender, const std::string& SRC)>;
using THotSpotClickEvent =
    std::function<void(TObject* Sender, const std::string& SRC, bool& Handled)>;
using TProcessingEvent = std::function<void(TObject* Sender, bool ProcessingOn)>;
using TMetaRefreshType = std::function<void(TObject* Sender, int Delay, const std::string& URL)>;
// Include directive: the handler gets the directive's command and parameters (the
// reader owns Params for the call) and may hand back a text to read in its place,
// which it keeps alive while the page is read (BuffSize > 0).
using TIncludeType = std::function<void(TObject* Sender, const std::string& Command,
                                        TStringList* Params, const char*& Buffer, int& BuffSize)>;
// Background sound: (Sender, SRC, Loop, Terminate).
using TSoundType =
    std::function<void(TObject* Sender, const std::string& Src, int Loop, bool Terminate)>;
// META: (Sender, HttpEq, Name, Content).
using TMetaType = std::function<void(TObject* Sender, const std::string& HttpEq,
                                     const std::string& Name, const std::string& Content)>;
using TScriptEvent = std::function<void(TObject* Sender, const std::string& Name,
                                        const std::string& Language, const std::string& Script)>;
// A mouse button released over a picture, or the mouse moved over one: the picture and the
// point within it.
using TImageClickEvent = std::function<void(TObject* Sender, TObject* Obj, TMouseButton Button,
                                            TShiftState Shift, int X, int Y)>;
using TImageOverEvent =
    std::function<void(TObject* Sender, TObject* Obj, TShiftState Shift, int X, int Y)>;
// What lies under the mouse where the right button was released.
struct TRightClickParameters {
  std::string LinkUrl;
  std::string LinkTarget;
  TImageObj* ClickedImage = nullptr;
  int ImageHitX = 0;
  int ImageHitY = 0;
  std::string WordUnderMouse;
};
using TRightClickEvent = std::function<void(TObject* Sender, TRightClickParameters* Parameters)>;
using TPagePrintedEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int NumPage, int W,
                                             int H, bool& StopPrinting)>;

class TPageViewer : public TWinControl, private TDocumentHost, private THtmlReaderHost {
 public:
  explicit TPageViewer(TWinControl* parent = nullptr);
  ~TPageViewer() override;
  TPageViewer(const TPageViewer&) = delete;
  TPageViewer& operator=(const TPageViewer&) = delete;

  // ---- used by the application
  // Loads a page; text after the first "#" that follows the file's folder names an anchor
  // to show (a "#" in a folder's name is part of the path). Ignored while busy.
  void OpenPage(const std::string& FileName);
  // The same with the anchor given apart from the file name, which is taken whole.
  void OpenPage(const std::string& FileName, const std::string& Anchor);
  // Shows a picture file as a page holding only that picture.
  void OpenImagePage(const std::string& FileName);
  void ScrollToY(int Y);
  int ScrollY() const;
  void SetScrollY(int Y);
  const std::string& PageFileName() const { return page_file_name_; }
  const std::string& PageTitle() const { return page_title_; }
  const std::string& ActiveUrl() const { return active_url_; }
  int HistoryPos() const { return history_pos_; }
  void SetHistoryPos(int I);
  // Prints pages FromPage to ToPage (counted from 1; 0 from the first) of the shown page
  // between the print margins; nothing while busy. Printer errors reach the caller.
  void PrintRange(int FromPage, int ToPage);
  // After PrintRange: the number of the last page handled.
  int PrintPageCounter() const { return print_page_counter_; }
  // Finds Text (its first 255 characters) at or after the caret, selects it and brings it
  // into view when it is not; the caret goes to its end, so that the next call finds the
  // next occurrence. False when it does not occur again.
  bool FindInPage(const std::string& Text, bool MatchCase);

  // ---- selection
  // The selected text as it goes to the clipboard: lines end in CR LF, list indents are
  // spaces, pictures and controls leave nothing.
  std::string SelText();
  // Puts the selected text on the clipboard (Ctrl+C, Ctrl+Insert); nothing when none is.
  void CopyToClipboard();

  // ---- reading positions
  TViewPosition ViewPosition() const;
  void SetViewPosition(TViewPosition V);
  // Scrolls to a named position ("#" optional); false when the page has no such name.
  bool GoToAnchor(const std::string& Name);
  int CaretIndex() const { return caret_index_; }
  void SetCaretIndex(int Value);

  // ---- published properties
  TColor DefBackground() const { return def_background_; }
  void SetDefBackground(TColor Value);
  TColor DefFontColor() const { return def_font_color_; }
  void SetDefFontColor(TColor Value) { def_font_color_ = Value; }
  const std::string& DefFontName() const { return def_font_name_; }
  void SetDefFontName(const std::string& Value) { def_font_name_ = Value; }
  const std::string& DefPreFontName() const { return def_pre_font_name_; }
  void SetDefPreFontName(const std::string& Value);
  int DefFontSize() const { return def_font_size_; }
  void SetDefFontSize(int Value);
  TColor DefHotSpotColor() const { return def_hot_spot_color_; }
  void SetDefHotSpotColor(TColor Value);
  TColor DefVisitedLinkColor() const { return def_visited_link_color_; }
  void SetDefVisitedLinkColor(TColor Value);
  TColor DefOverLinkColor() const { return def_over_link_color_; }
  void SetDefOverLinkColor(TColor Value);
  TFontCharset CharSet() const { return char_set_; }
  void SetCharSet(TFontCharset Value) { char_set_ = Value; }
  int MarginWidth() const { return margin_width_; }
  void SetMarginWidth(int Value) { margin_width_ = Value; }
  int MarginHeight() const { return margin_height_; }
  void SetMarginHeight(int Value) { margin_height_ = Value; }
  THTMLBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(THTMLBorderStyle Value);
  TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle Value);
  ThtmlViewerOptions htOptions() const { return ht_options_; }
  void SethtOptions(ThtmlViewerOptions Value);
  bool ViewImages() const;
  void SetViewImages(bool Value);
  int ImageCacheCount() const { return image_cache_count_; }
  void SetImageCacheCount(int Value);
  bool NoSelect() const { return no_select_; }
  void SetNoSelect(bool Value);
  int HistoryMaxCount() const { return history_max_count_; }
  void SetHistoryMaxCount(int Value);
  int VisitedMaxCount() const { return visited_max_count_; }
  void SetVisitedMaxCount(int Value);
  const std::string& ServerRoot() const { return server_root_; }
  void SetServerRoot(const std::string& Value);
  double PrintMarginLeft = 2.0;
  double PrintMarginRight = 2.0;
  double PrintMarginTop = 2.0;
  double PrintMarginBottom = 2.0;

  // ---- events
  THotSpotEvent OnHotSpotCovered;
  THotSpotClickEvent OnHotSpotClick;
  // Fired after a form was submitted, once the click that submitted it has finished.
  const TFormSubmitEvent& OnFormSubmit() const { return on_form_submit_; }
  void SetOnFormSubmit(TFormSubmitEvent Value);
  // Events the document raises itself: each setter hands a copy to the document.
  const TGetBitmapEvent& OnBitmapRequest() const { return on_bitmap_request_; }
  void SetOnBitmapRequest(TGetBitmapEvent Value);
  const TGetImageEvent& OnImageRequest() const { return on_image_request_; }
  void SetOnImageRequest(TGetImageEvent Value);
  const TScriptEvent& OnScript() const { return on_script_; }
  void SetOnScript(TScriptEvent Value);
  const TObjectClickEvent& OnObjectClick() const { return on_object_click_; }
  void SetOnObjectClick(TObjectClickEvent Value);
  const TPanelCreateEvent& OnPanelCreate() const { return on_panel_create_; }
  void SetOnPanelCreate(TPanelCreateEvent Value);
  const TPanelDestroyEvent& OnPanelDestroy() const { return on_panel_destroy_; }
  void SetOnPanelDestroy(TPanelDestroyEvent Value);
  TNotifyEvent OnHistoryChange;
  TImageClickEvent OnImageClick;
  TImageOverEvent OnImageOver;
  TRightClickEvent OnRightClick;
  // A left double click on the surface, after its word was selected.
  TMouseEvent OnMouseDouble;
  TProcessingEvent OnProcessing;
  // Handed to the reader: include directives and background sounds; the sound event is
  // also fired with an empty SRC before every load of an HTML page, to stop the last one.
  TIncludeType OnInclude;
  TSoundType OnSoundRequest;
  TMetaType OnMeta;
  TMetaRefreshType OnMetaRefresh;
  // Asked for a linked style sheet; when unassigned the reader reads the file itself.
  TGetImageEvent OnhtStreamRequest;
  TPagePrintedEvent OnPrintHeader;
  TPagePrintedEvent OnPrintFooter;

  // The document's link font runs and form controls.
  TPtrList<TFontObj>* LinkRuns() const { return document_->LinkRuns.get(); }
  TPtrList<TFormControlObj>* DocumentControls() const { return document_->Controls.get(); }

  // ---- state the document, the reader and the tests look at
  bool IsProcessing() const { return processing_; }
  bool InLayout() const { return in_layout_; }
  TSectionList* Document() const { return document_.get(); }
  TPaintPanel* PaintPanel() const { return paint_panel_; }
  T32ScrollBar* VScrollBar() const { return vscroll_; }
  TScrollBar* HScrollBar() const { return hscroll_; }
  TStringBitmapList* ImageCache() const { return image_cache_.get(); }
  TPageKind PageKind() const { return page_kind_; }
  int DocHeight() const { return doc_height_; }
  int DocWidth() const { return doc_width_; }
  int ScrollWidth() const { return scroll_width_; }
  int SurfaceHeight() const;
  int SurfaceWidth() const;
  // The full path of a reference of the shown page, as the disk names it; empty for
  // another drive, a network share or a web address, which lead out of the book.
  std::string ResolveFileName(const std::string& Reference) override;
  // Link targets followed, the most recent first.
  const TStringList& VisitedLinks() const { return visited_; }
  // The reader of this viewer's pages; while a page is read it holds that read's state.
  THtmlReader& PageReader() { return reader_; }

  // ---- links
  // A link was clicked: it becomes the active link and is followed.
  void FollowClickedLink(const std::string& Url, const std::string& Target);
  // Follows the active link: an anchor of this page, another page at its anchor, or a
  // picture shown as a page, unless OnHotSpotClick handled it. A missing page raises.
  virtual void FollowHotSpot();
  // Fires OnHotSpotClick for the active link; true when the handler took it.
  virtual bool FireHotSpotClick();

  // ---- the mouse (surface coordinates)
  // The surface's mouse events: links and pictures under the mouse, selection by dragging,
  // following a clicked link and middle-button panning. The viewer reports each as its own.
  virtual void PanelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
  virtual void PanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  virtual void PanelMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // The second press of a left double click: selects the word under the point.
  virtual void DoubleClickSelect(int X, int Y, TShiftState Shift);
  // True over a link or an image input; a link comes with its target (Link) and an image
  // input as its control. Moves the hover look of links and pictures.
  bool LinkAtPoint(int X, int Y, std::unique_ptr<TUrlTarget>& Link, TFormControlObj*& Control);
  // The word of letters and digits under the point: Word, the position just past it
  // (WordEnd) and the one just before it (BeforeStart). Moves the caret to the point.
  bool WordAtPoint(int X, int Y, std::string& Word, int& WordEnd, int& BeforeStart);
  // Stretches the selection from its anchor to the point, while a drag selects.
  void ExtendSelection(int X, int Y);
  // The hover timer's tick: once the mouse has left the surface the hover look goes and
  // the link under the mouse is reported gone.
  void HoverTimerTick();
  // One step of the scrolling that a selection dragged past the edge, or panning, asks for;
  // the auto-scroll timer runs it every 100 ms until neither wants it any more.
  void AutoScrollTick();
  const TTimer* HoverTimer() const { return hover_timer_.get(); }
  const TTimer* AutoScrollTimer() const { return auto_scroll_timer_.get(); }
  bool Panning() const { return panning_; }
  bool AutoScrolling() const { return auto_scrolling_; }
  int SelectionAnchor() const { return sel_anchor_; }

  // ---- drawing and scrolling (the surface and bars call these)
  virtual void PaintDocument(TObject* Sender);
  void ArrangeScrollBars();
  // The vertical bar scrolled from oldPos to newPos (already applied to the bar).
  void VScrollTo(int oldPos, int newPos);
  int HScrollPos() const;
  void UpdateBorder();
  // The viewer never paints its own face: invalidating it repaints the drawing surface.
  void Invalidate();
  // The reader's META callback.
  void MetaHandler(TObject* Sender, const std::string& HttpEq, const std::string& Name,
                   const std::string& Content);

  // Shows the error of a section that layout had to drop (an error box); called only
  // after layout has ended.
  virtual void ShowLayoutError(const std::string& Message);

  // ---- window system handlers
  void Resize() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  friend class TPaintPanel;

  // What the document asks of its viewer.
  void RepaintRequest() override;
  void RepaintRequest(const TRect& Area) override;
  void StartAnimationClock(unsigned IntervalMs) override;
  void StopAnimationClock() override;
  void ReportLayoutError(const std::string& Message) override;
  TWinControl* ControlParent() override;
  TObject* EventSender() override;
  // What the reader asks of its viewer.
  bool StreamRequest(const std::string& Src, TMemoryStream*& Stream) override;
  int DefaultMarginWidth() override;
  int DefaultMarginHeight() override;
  bool HandlesIncludes() override;
  void IncludeRequest(const std::string& Command, TStringList* Params, const char*& Buffer,
                      int& BuffSize) override;
  void SoundRequest(const std::string& Src, int Loop, bool Terminate) override;
  void MetaFound(const std::string& HttpEq, const std::string& Name,
                 const std::string& Content) override;
  bool HandlesScripts() override;
  void ScriptFound(const std::string& Name, const std::string& Language,
                   const std::string& Script) override;
  class TBusyScope;

  // Anchor null: the file name carries it after "#".
  void OpenPageOfKind(const std::string& FileName, TPageKind Kind,
                      const std::string* Anchor = nullptr);
  void FetchBackgroundPicture();
  void ShowPendingLayoutErrors();
  void LoadPageFile(const std::string& Name, TPageKind Kind, const std::string* Anchor = nullptr);
  void PrepareLoad();
  void AfterParse(const THtmlReadResult& Read);
  void LayoutDocument();
  void Relayout();
  void SetProcessing(bool Value);
  void PushHistory(const std::string& Name, const std::string& Title, TViewPosition Position,
                   TPageKind Kind);
  void EmptyHistory();
  void MarkVisitedLinks();
  void RecordVisitedLink(const std::string& Target);
  // A link's URL as a full target: "#name" of the shown page, anything else resolved.
  std::string AbsoluteLinkUrl(const std::string& Url);
  void SetHScrollPos(int Pos);
  void HScrollChanged(int& ScrollPos);
  void MouseWheelScroll(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos,
                        bool& Handled);
  void SectionBackgroundChanged(TObject* Sender);
  void ScrollControlIntoView(TObject* Sender);
  void QueueFormSubmit(TObject* Sender, const std::string& Action, const std::string& Target,
                       const std::string& EncType, const std::string& Method, TStringList* Results);
  int SectionAtY(int Y) const;
  // The document position under a surface point, or -1.
  int PositionAtPoint(int X, int Y, bool& InText);
  void StartAutoScroll();
  void EndAutoScroll();
  void EndPanning();
  bool AutoScrollWanted(int Y) const;

  bool in_layout_ = false;
  std::string page_title_;
  std::string active_url_;
  std::string active_target_;
  std::string base_;
  std::string base_target_;
  std::string page_file_name_;
  TIDNameList* names_ = nullptr;
  TPageKind page_kind_ = pkHtml;
  std::string refresh_url_;
  int refresh_delay_ = 0;
  // History: entry 0 is the newest.
  TStringList history_files_;
  TStringList history_titles_;
  struct PositionObj {
    TViewPosition ScrollPosition;
    TPageKind PageKind;
  };
  std::vector<PositionObj> history_positions_;
  int history_pos_ = 0;
  int history_max_count_ = 0;
  std::string def_font_name_ = "Times New Roman";
  std::string def_pre_font_name_ = "Courier New";
  TColor def_font_color_ = clBtnText;
  TColor def_hot_spot_color_ = clBlue;
  TColor def_visited_link_color_ = clPurple;
  TColor def_over_link_color_ = clBlue;
  int visited_max_count_ = 50;
  TColor def_background_ = clBtnFace;
  int def_font_size_ = 12;
  bool processing_ = false;
  // The OnProcessing handler is running: loads asked from it are ignored.
  int firing_processing_ = 0;
  TFormSubmitEvent on_form_submit_;
  TGetBitmapEvent on_bitmap_request_;
  TGetImageEvent on_image_request_;
  TScriptEvent on_script_;
  TObjectClickEvent on_object_click_;
  TPanelCreateEvent on_panel_create_;
  TPanelDestroyEvent on_panel_destroy_;
  std::string form_action_, form_target_, form_enc_type_, form_method_;
  TStringList* form_results_ = nullptr;
  int image_cache_count_ = 5;
  bool no_select_ = false;
  TScrollStyle scroll_bars_ = ssBoth;
  THTMLBorderStyle border_style_ = htFocused;
  int caret_index_ = 0;
  int print_page_counter_ = 0;
  ThtmlViewerOptions ht_options_{htPrintTableBackground};
  int scroll_width_ = 16;
  int doc_width_ = 0;
  int doc_height_ = 0;
  TFontCharset char_set_ = DEFAULT_CHARSET;
  int margin_height_ = 5;
  int margin_width_ = 10;
  std::string server_root_;
  std::unique_ptr<TStringBitmapList> image_cache_;
  std::unique_ptr<TSectionList> document_;
  // Reads every page into document_, one at a time.
  THtmlReader reader_{static_cast<THtmlReaderHost*>(this)};
  std::unique_ptr<TTimer> hover_timer_;
  // Runs the document's picture animation.
  std::unique_ptr<TTimer> animation_timer_;
  // Errors of layout, shown once it has ended.
  std::vector<std::string> layout_errors_;
  TPaintPanel* paint_panel_ = nullptr;
  TPanel* border_panel_ = nullptr;
  T32ScrollBar* vscroll_ = nullptr;
  TScrollBar* hscroll_ = nullptr;
  int sel_anchor_ = -1;
  // Middle-button panning is running, from this surface Y.
  bool panning_ = false;
  int pan_start_y_ = 0;
  // Dragging with the left button selects; the press was in the document.
  bool selecting_ = false;
  bool left_pressed_ = false;
  // The release of the first click of a double click followed a link.
  bool link_just_followed_ = false;
  // Scrolling by the selection or by panning runs; its first step is still to come, or
  // one is running now.
  bool auto_scrolling_ = false;
  bool auto_scroll_posted_ = false;
  bool in_auto_scroll_step_ = false;
  std::unique_ptr<TTimer> auto_scroll_timer_;
  TStringList visited_;
};
