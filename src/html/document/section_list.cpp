/*
 * Runs a whole document on top of its cell of sections: building and clearing its lists, layout,
 * painting, hover tracking, picture animation and form control visibility. Layout and painting
 * stop the animation clock, pass the work to TCell and then settle what the sections left in
 * shared state, such as queued pictures and visibility flags. Scrolling only marks controls and
 * panels as unseen; the next painting hides those that stay so. A layout must come before the
 * clock can run, and ForgetSection must run while its section is still alive.
 */
#include "html/document/section_list.h"

#include <algorithm>
#include <unordered_set>

#include "html/document/document_host.h"
#include "html/document/document_parts.h"
#include "html/document/form_controls.h"
#include "html/document/image_maps.h"
#include "html/images/gif_image.h"
#include "platform/clock.h"
#include "platform/control.h"
#include "platform/string_list.h"

namespace {

constexpr unsigned AnimationInterval = 50;

// Compares addresses only, so the objects themselves are not read; an entry listed twice counts
// once.
template <class T>
std::unordered_set<const T*> AsSet(const std::vector<const T*>& Items) {
  return std::unordered_set<const T*>(Items.begin(), Items.end());
}

// Takes every entry of Items out of List in one pass. A section with
// nothing of that kind costs nothing, which keeps dropping the many empty
// paragraphs of a long page cheap.
template <class T>
void RemoveAll(TPtrList<T>* List, const std::vector<const T*>& Items) {
  // List is null for LinkRuns and Positions in a print copy, which then has nothing to take out.
  if (!List || Items.empty() || List->Empty()) return;
  auto Set = AsSet(Items);
  List->RemoveIf([&](T* Item) { return Set.count(Item) != 0; });
}

// Where the document reaches into pictures and panels.
void ToggleHoverAnimation(TImageObj* Image, bool Hover) {
  Image->ToggleHoverAnimation(Hover);
}
void HidePanel(TPanelObj* Panel) {
  Panel->HidePanel();
}

}  // namespace

// ---------------------------------------------------------------- TDrawList

void TDrawList::QueueImage(TImageObj* Image, TCanvas* Canvas, int X, int TopY, int BaselineY,
                           TFontObj* Run) {
  Add(new TImageRec{Image, Canvas, X, TopY, BaselineY, Run});
}

// Paints in the order of queueing, so a later picture covers an earlier one where they overlap.
// The queue ends empty, ready for the next painting.
void TDrawList::FlushQueuedImages() {
  for (TImageRec* Rec : *this)
    Rec->Image->PaintImage(Rec->Canvas, Rec->X, Rec->TopY, Rec->BaselineY, Rec->Run);
  Clear();
}

// ---------------------------------------------------------------- TSectionList

TSectionList::TSectionList(TDocumentHost* AHost) : TCell(this), Host(AHost) {
  CreateLists(false);
}

// The background picture and its cache key are not taken over, so clearing the copy releases no
// cache use that belongs to Source.
TSectionList::TSectionList(TSectionList* Source) : TCell(this), Host(Source->Host) {
  PrintBackgrounds = Source->PrintBackgrounds;
  ImageCache = Source->ImageCache;
  // The lists and the image cache must be in place before the sections are copied, because each
  // copy is made for this document and may reach for them.
  CreateLists(true);
  CopySectionsFrom(*Source);
  ImagesShown = Source->ImagesShown;
  IsPrintCopy = Source->IsPrintCopy;
  ScrollTop = Source->ScrollTop;
  ControlsNeedSync = Source->ControlsNeedSync;
  SelectionStart = Source->SelectionStart;
  SelectionEnd = Source->SelectionEnd;
  FixedFontName = Source->FixedFontName;
  VisitedColor = Source->VisitedColor;
  HoverColor = Source->HoverColor;
  LinkColor = Source->LinkColor;
  OnBitmapRequest = Source->OnBitmapRequest;
  OnImageRequest = Source->OnImageRequest;
  OnObjectClick = Source->OnObjectClick;
  BackgroundColor = Source->BackgroundColor;
}

// The kind of document comes as a parameter because IsPrintCopy is still false while the copy
// constructor runs. The lists made before the early return exist in both kinds and are used
// without a null check; the later ones need one.
void TSectionList::CreateLists(bool PrintCopy) {
  Forms = std::make_unique<TFreeList<ThtmlForm>>();
  AnimatedImages = std::make_unique<TPtrList<TGIFImage>>();
  ImageMaps = std::make_unique<TFreeList<TMapItem>>();
  AwaitedImages = std::make_unique<TStringList>();
  Panels = std::make_unique<TPtrList<TPanelObj>>();
  DrawQueue = std::make_unique<TDrawList>();
  if (PrintCopy) return;
  Names = std::make_unique<TIDNameList>(this);
  Controls = std::make_unique<TPtrList<TFormControlObj>>();
  LinkRuns = std::make_unique<TPtrList<TFontObj>>();
  Styles = std::make_unique<TStyleList>(this);
  Positions = std::make_unique<TPtrList<TSectionBase>>();
}

// Sections are freed here in the body, while the lists are still alive. Left to the base class,
// they would go only after the members of this class had been destroyed.
TSectionList::~TSectionList() {
  ClearDocument();
  // The lists go after the sections, whose objects may still look at them.
  TFreeList<TSectionBase>::Clear();
}

void TSectionList::ClearDocument() {
  if (!IsPrintCopy) {
    if (Names) Names->Clear();
    if (Positions) Positions->Clear();
  }
  // The plain pointers are dropped before the cache use and the owned picture that may keep the
  // bitmaps alive.
  BackgroundPicture = nullptr;
  BackgroundMask = nullptr;
  if (!BackgroundUseKey.empty() && ImageCache) ImageCache->ReleaseUse(BackgroundUseKey);
  BackgroundUseKey.clear();
  BackgroundOwned.reset();
  BackgroundImageName.clear();
  BackgroundFetched = false;
  // Freeing a focused window moves the focus to another control of the page:
  // none of them may answer while the forms go.
  if (Controls) Controls->Clear();
  for (ThtmlForm* Form : *Forms)
    for (TFormControlObj* Control : Form->ControlList) Control->DetachFocusHandlers();
  Forms->Clear();
  CurrentForm = nullptr;
  AnimatedImages->Clear();
  // The clock must stop while HasAnimationClock is still true: with the flag down,
  // RunAnimationClock returns at once and the host would keep ticking.
  RunAnimationClock(false);
  HasAnimationClock = false;
  SelectionStart = 0;
  SelectionEnd = 0;
  ImageMaps->Clear();
  AwaitedImages->Clear();
  if (LinkRuns) LinkRuns->Clear();
  HoverLink = nullptr;
  HoverImage = nullptr;
  Panels->Clear();
  if (!IsPrintCopy && Styles) Styles->Clear();
  TFreeList<TSectionBase>::Clear();
  RecentBoxValues.clear();
}

void TSectionList::SetDefaults(const std::string& FontName, const std::string& FixedName,
                               int FontSize, TColor FontColor, TColor ALinkColor,
                               TColor AVisitedColor, TColor AHoverColor, TColor Background,
                               bool AHoverLinksActive, bool LinkUnderline, TFontCharset Charset,
                               int MarginHeight, int MarginWidth) {
  if (Styles)
    Styles->LoadDefaults(FontName, FixedName, FontSize, FontColor, ALinkColor, AVisitedColor,
                         AHoverColor, LinkUnderline, Charset, MarginHeight, MarginWidth);
  // Keeps at most 33 characters: a name of 40 loses its last 7, a shorter one stays whole. Styles
  // has already received the full name.
  FixedFontName = FixedName.substr(0, 33);
  LinkColor = ALinkColor;
  VisitedColor = AVisitedColor;
  HoverColor = AHoverColor;
  HoverLinksActive = AHoverLinksActive;
  // Comes last so that the BackgroundChanged callback finds the new link colours already set.
  SetBackgroundColor(Background);
}

// Falls back to the offstage window both without a host and when the host has no parent to give.
// That window is made once, at first need, and stays owned by the document.
TWinControl* TSectionList::FormControlParent() {
  if (TWinControl* Parent = Host ? Host->ControlParent() : nullptr) return Parent;
  if (!FOffstageControls) FOffstageControls = std::make_unique<TWinControl>(nullptr);
  return FOffstageControls.get();
}

void TSectionList::SetBackgroundColor(TColor Color) {
  BackgroundColor = Color;
  if (BackgroundChanged) BackgroundChanged(this);
}

// An unchanged position returns early, which leaves the flags of visible controls and panels
// alone.
void TSectionList::SetScrollTop(int Y) {
  if (Y == ScrollTop) return;
  ScrollTop = Y;
  ControlsNeedSync = true;
  for (ThtmlForm* Form : *Forms)
    for (TFormControlObj* Control : Form->ControlList) Control->Shown = false;
  for (TPanelObj* Panel : *Panels) Panel->Painted = false;
}

// Tells the host only about real changes of state, so callers may stop or start the clock
// repeatedly. Before the first layout and in a print copy it does nothing.
void TSectionList::RunAnimationClock(bool Run) {
  if (!HasAnimationClock || Run == AnimationClockRunning) return;
  AnimationClockRunning = Run;
  if (!Host) return;
  if (Run)
    Host->StartAnimationClock(AnimationInterval);
  else
    Host->StopAnimationClock();
}

void TSectionList::ReportLayoutError(const std::string& Message) {
  if (Host) Host->ReportLayoutError(Message);
}

int TSectionList::ComputeLayout(TCanvas* Canvas, int Y, int Width, int Height, int& MaxWidth,
                                int& Curs) {
  RunAnimationClock(false);
  ++LayoutPass;
  for (ThtmlForm* Form : *Forms) Form->AdjustControls(Canvas);
  int Result = TCell::ComputeLayout(Canvas, Y, Width, Height, MaxWidth, Curs);
  for (TGIFImage* Picture : *AnimatedImages) {
    // Every picture goes back to its first frame. Switching animation off and on again restarts
    // it; in a print copy it stays off.
    Picture->ShowFrame(1);
    Picture->EnableAnimation(false);
    if (!IsPrintCopy) Picture->EnableAnimation(true);
  }
  // Must be set before the next call, which would otherwise refuse to start the clock.
  if (!IsPrintCopy) HasAnimationClock = true;
  RunAnimationClock(!AnimatedImages->Empty());
  SyncControlVisibility();
  // Positions are registered only when the list is empty, so laying out the same page again does
  // not enter its sections twice.
  if (!IsPrintCopy && Positions && Positions->Empty()) RegisterPositions();
  return Result;
}

int TSectionList::PaintContent(TCanvas* Canvas, const TRect& Clip, int ClipWidth, int X, int Y,
                               int HorzRef, int VertRef) {
  // The bottom of the visible band in document coordinates: with ScrollTop 1000 and Clip.Bottom
  // 600 it is 1600.
  PageBreakY = ScrollTop + Clip.Bottom;
  RunAnimationClock(false);
  // AnimateTick steps only pictures with this flag set, so those this painting does not reach
  // stand still.
  for (TGIFImage* Picture : *AnimatedImages) Picture->DrawnInLastPaint = false;
  // Palettes matter only on 8-bit displays, which the platform layer maps
  // onto true colour; there is nothing to select here.
  DrawQueue->Clear();
  int Result = TCell::PaintContent(Canvas, Clip, ClipWidth, X, Y, HorzRef, VertRef);
  DrawQueue->FlushQueuedImages();
  // Waits until the sections are painted, since only then is it known which controls and panels
  // are still unseen. Paintings without a pending sync skip this.
  if (ControlsNeedSync) {
    SyncControlVisibility();
    for (TPanelObj* Panel : *Panels)
      if (!Panel->Painted) HidePanel(Panel);
    ControlsNeedSync = false;
  }
  if (!AnimatedImages->Empty()) RunAnimationClock(true);
  return Result;
}

bool TSectionList::LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link,
                          TFormControlObj*& Control) {
  TFontObj* OldLink = HoverLink;
  TImageObj* OldImage = HoverImage;
  // Cleared so that the search below sets them afresh; a point over nothing leaves both null,
  // which ends the old hover.
  HoverLink = nullptr;
  HoverImage = nullptr;
  bool Result = TCell::LinkAt(Canvas, X, Y, Link, Control);
  // HoverLink follows the mouse even with HoverLinksActive off; only the highlighting and its
  // repaint are left out.
  if (HoverLinksActive && HoverLink != OldLink) {
    if (OldLink) TFontObj::SetHoverForLink(OldLink, LinkRuns.get(), false);
    if (HoverLink) TFontObj::SetHoverForLink(HoverLink, LinkRuns.get(), true);
    if (Host) Host->RepaintRequest();
  }
  if (HoverImage != OldImage) {
    if (OldImage) ToggleHoverAnimation(OldImage, false);
    if (HoverImage) ToggleHoverAnimation(HoverImage, true);
    if (Host) Host->RepaintRequest();
  }
  return Result;
}

void TSectionList::ClearHover() {
  // The repaint is requested first because the test needs the pointers that are cleared below.
  if ((HoverLink || HoverImage) && Host) Host->RepaintRequest();
  if (HoverLink) {
    TFontObj::SetHoverForLink(HoverLink, LinkRuns.get(), false);
    HoverLink = nullptr;
  }
  if (HoverImage) {
    ToggleHoverAnimation(HoverImage, false);
    HoverImage = nullptr;
  }
}

void TSectionList::AnimateTick() {
  if (IsPrintCopy) return;
  // Read once, so that all pictures step against the same time. StepAt is called before Host is
  // tested, so a picture moves on even when nobody can repaint it.
  const int64_t Now = platform::MilliSecondsNow();
  for (TGIFImage* Picture : *AnimatedImages)
    if (Picture->DrawnInLastPaint && Picture->StepAt(Now) && Host)
      Host->RepaintRequest(Picture->DrawnRect());
}

bool TSectionList::FormControlFocused() const {
  if (!Controls) return false;
  for (TFormControlObj* Control : *Controls)
    if (Control->HasFocus()) return true;
  return false;
}

void TSectionList::SyncControlVisibility() {
  if (IsPrintCopy || !Controls || Controls->Empty()) return;
  // Settled once before the loop: if any control has the focus, every unseen control is parked,
  // not just the focused one.
  const bool FocusInside = FormControlFocused();
  for (TFormControlObj* Control : *Controls) {
    if (Control->Shown) continue;
    if (FocusInside)
      Control->ParkHostedControl();
    else
      Control->HideHostedControl();
  }
}

// Call this before Section is freed, since the section itself reports what it holds. The objects
// are only unlisted here, not freed.
void TSectionList::ForgetSection(TSectionBase* Section) {
  if (!Section) return;
  THeldObjects Held;
  Section->CollectHeldObjects(Held);
  if (Names)
    for (const TObject* Obj : Held.Named) Names->RemoveObject(Obj);
  if (AwaitedImages->Count() > 0) {
    auto Set = AsSet(Held.Named);
    // Runs backwards because a deletion shifts later entries down: after deleting index 1 of 3,
    // the old index 2 moves to 1 but has already been checked.
    for (int I = AwaitedImages->Count() - 1; I >= 0; --I)
      if (Set.count(AwaitedImages->Objects(I))) AwaitedImages->Delete(I);
  }
  // The list names its own kind, so each is matched against the held objects of that type.
  RemoveAll(LinkRuns.get(), Held.LinkRuns);
  RemoveAll(AnimatedImages.get(), Held.Pictures);
  RemoveAll(Panels.get(), Held.Panels);
  RemoveAll(Positions.get(), Held.Sections);
  // An image input whose picture goes keeps its form control, without the picture.
  for (const TImageObj* Image : Held.Images)
    if (Image->ImageButton) Image->ImageButton->Image = nullptr;
  if (HoverLink &&
      std::find(Held.LinkRuns.begin(), Held.LinkRuns.end(), HoverLink) != Held.LinkRuns.end())
    HoverLink = nullptr;
  if (HoverImage &&
      std::find(Held.Images.begin(), Held.Images.end(), HoverImage) != Held.Images.end())
    HoverImage = nullptr;
}
