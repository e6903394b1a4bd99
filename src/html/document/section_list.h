#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "html/core/free_list.h"
#include "html/document/cells.h"
#include "html/document/id_names.h"
#include "html/style/lengths.h"
#include "platform/types.h"

class TBitmap;
class TDocumentHost;
class TFontObj;
class TFormControlObj;
class TGIFImage;
class ThtmlForm;
class ThvPanel;
class TImageObj;
class TMapItem;
class TMemoryStream;
struct TFetchedPicture;
struct TOwnedPicture;
class TPanelObj;
class TStream;
class TStringBitmapList;
class TStringList;
class TStyleList;
class TWinControl;

// Copies of the viewer's events that the document raises itself.
using TGetBitmapEvent =
    std::function<void(TObject* Sender, const std::string& SRC, TBitmap*& Bitmap, TColor& Color)>;
using TGetImageEvent =
    std::function<void(TObject* Sender, const std::string& SRC, TMemoryStream*& Stream)>;
using TObjectClickEvent =
    std::function<void(TObject* Sender, TObject* Obj, const std::string& OnClick)>;
using TPanelCreateEvent =
    std::function<void(TObject* Sender, const std::string& AName, const std::string& AType,
                       const std::string& SRC, ThvPanel* Panel)>;
using TPanelDestroyEvent = std::function<void(TObject* Sender, ThvPanel* Panel)>;
// Callbacks into the viewer.
using TFormSubmitEvent = std::function<void(TObject* Sender, const std::string& Action,
                                            const std::string& Target, const std::string& EncType,
                                            const std::string& Method, TStringList* Results)>;

// One floating picture queued during a painting, drawn over the text at its
// end.
struct TImageRec {
  TImageObj* Image;
  TCanvas* Canvas;
  int X;
  int TopY;
  int BaselineY;
  TFontObj* Run;
};

class TDrawList : public TFreeList<TImageRec> {
 public:
  void QueueImage(TImageObj* Image, TCanvas* Canvas, int X, int TopY, int BaselineY, TFontObj* Run);
  void FlushQueuedImages();
};

// The document: the top-level sections plus every document-wide list, the
// defaults the reader styles with, hover state, background and the GIF
// animation clock. A print copy lacks Names, Controls, LinkRuns, Styles and
// Positions (null).
class TSectionList : public TCell {
 public:
  // The host shows the document; without one nothing is shown or reported.
  explicit TSectionList(TDocumentHost* AHost = nullptr);
  // Print copy: the sections and display settings of Source, none of its
  // registries. The printing code sets IsPrintCopy.
  explicit TSectionList(TSectionList* Source);
  ~TSectionList() override;

  bool ImagesShown = true;
  bool IsPrintCopy = false;
  int ScrollTop = 0;
  bool ControlsNeedSync = false;
  int SelectionStart = 0;
  int SelectionEnd = 0;
  std::string FixedFontName;
  TColor VisitedColor = clPurple;
  TColor HoverColor = clBlue;
  TColor LinkColor = clBlue;
  bool PrintBackgrounds = false;
  TDocumentHost* Host;
  TGetBitmapEvent OnBitmapRequest;
  TGetImageEvent OnImageRequest;
  TObjectClickEvent OnObjectClick;
  TColor BackgroundColor = clWhite;
  // Set by the viewer; called every time BackgroundColor is set.
  TNotifyEvent BackgroundChanged;
  TBitmap* BackgroundPicture = nullptr;
  TBitmap* BackgroundMask = nullptr;
  std::string BackgroundImageName;
  bool BackgroundFetched = false;
  // The use of the background picture's cache entry that the document holds, or
  // the picture itself when no cache took it.
  std::string BackgroundUseKey;
  std::shared_ptr<TOwnedPicture> BackgroundOwned;
  std::unique_ptr<TFreeList<ThtmlForm>> Forms;
  std::unique_ptr<TPtrList<TGIFImage>> AnimatedImages;
  // Set by the viewer; called when a form is submitted.
  TFormSubmitEvent SubmitRequest;
  TPanelCreateEvent OnPanelCreate;
  TPanelDestroyEvent OnPanelDestroy;
  TStream* CopyStream = nullptr;
  int PageBreakY = 0;
  std::unique_ptr<TFreeList<TMapItem>> ImageMaps;
  // The clock of animated pictures, run by the host: made at the first layout
  // of a page (never for a print copy) and gone at ClearDocument; it runs only
  // while AnimatedImages is not empty, and never during layout or painting.
  bool HasAnimationClock = false;
  bool AnimationClockRunning = false;
  std::unique_ptr<TPtrList<TFormControlObj>> Controls;
  std::unique_ptr<TPtrList<TPanelObj>> Panels;
  // Source names of pictures not yet delivered, each with the object that
  // waits for it.
  std::unique_ptr<TStringList> AwaitedImages;
  // Set by the viewer; called with the form control that got the focus.
  TNotifyEvent ControlEntered;
  // The form that new form controls join, while the reader is inside FORM;
  // a control outside any form makes one without attributes.
  ThtmlForm* CurrentForm = nullptr;
  // The host's drawing surface, which holds the window controls of form
  // controls. Without one they wait on a window of their own that is never
  // shown.
  TWinControl* FormControlParent();
  std::unique_ptr<TPtrList<TFontObj>> LinkRuns;
  TFontObj* HoverLink = nullptr;
  bool HoverLinksActive = false;
  TImageObj* HoverImage = nullptr;
  bool DummyCaret = false;
  std::unique_ptr<TStyleList> Styles;
  std::unique_ptr<TDrawList> DrawQueue;
  int* FirstBaselineSink = nullptr;
  std::unique_ptr<TIDNameList> Names;
  std::unique_ptr<TPtrList<TSectionBase>> Positions;
  TStringBitmapList* ImageCache = nullptr;
  // Blocks keep the widths they measured their content at until this moves on:
  // whatever makes something of a page measure differently once the page is read
  // (a picture that arrives later) advances it.
  unsigned WidthsGeneration = 0;
  // The box values blocks were made with lately, as written and as read at the
  // element's em and ex: blocks of one look share one copy and read it once.
  struct TRecentBoxValues {
    TBoxValueArray Written;
    int Em = 0;
    int Ex = 0;
    std::shared_ptr<const TBoxValueArray> Resolved;
  };
  std::vector<TRecentBoxValues> RecentBoxValues;
  // Counts the layouts of the whole document: what a table cell learns on trial
  // holds until the next one.
  unsigned LayoutPass = 0;
  // Above 0 while a table cell is laid out on trial, only to learn its height.
  int TrialLayoutDepth = 0;
  // Counts the layouts of tables, so that a cell knows whether one lies inside it.
  unsigned TableLayouts = 0;

  void ClearDocument();
  void SetDefaults(const std::string& FontName, const std::string& FixedName, int FontSize,
                   TColor FontColor, TColor ALinkColor, TColor AVisitedColor, TColor AHoverColor,
                   TColor Background, bool AHoverLinksActive, bool LinkUnderline,
                   TFontCharset Charset, int MarginHeight, int MarginWidth);
  void SetBackgroundColor(TColor Color);
  // 32-bit offsets throughout: documents taller than 65535 pixels scroll to
  // every pixel.
  void SetScrollTop(int Y);

  int ComputeLayout(TCanvas* Canvas, int Y, int Width, int Height, int& MaxWidth,
                    int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, int ClipWidth, int X, int Y, int HorzRef,
                   int VertRef) override;
  bool LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link, TFormControlObj*& Control) override;
  void ClearHover();
  void AnimateTick();
  void SyncControlVisibility();
  // True while one of the page's form controls has the keyboard focus.
  bool FormControlFocused() const;

  // Takes every pointer into Section out of the lists that do not own their
  // entries (names, awaited pictures, link runs, animated pictures, panels,
  // positions) and clears the hover state that points into it.
  void ForgetSection(TSectionBase* Section);

  // Pictures: through the image cache, the host's request events or the file
  // system. Transparency comes in as the caller asks and leaves as found.
  TFetchedPicture FetchImage(const std::string& Name, uint8_t& Transparency);
  void SetBackgroundImageName(const std::string& Name);
  // The background picture of the page, fetched at the first call; null when none.
  TBitmap* BackgroundImage();
  // The top-level section at document Y, with its top and index; null when none.
  TSectionBase* SectionAtY(int Y, int& SectionTop, int& Index);

  // Printing, on a print copy: paints the page whose band starts at document Y
  // PageTop into Band (the page's rectangle on the canvas) at X, and returns the
  // Y at which the next page starts; lines, rows and page breaks that the band
  // would cut move it up.
  int PrintPage(TCanvas* Canvas, int PageTop, const TRect& Band, int X);

  // A section that layout dropped: the host tells the user after layout.
  void ReportLayoutError(const std::string& Message);

 private:
  void CreateLists(bool PrintCopy);
  std::unique_ptr<TWinControl> FOffstageControls;
  void RunAnimationClock(bool Run);
};
