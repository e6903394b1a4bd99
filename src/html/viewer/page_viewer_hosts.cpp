// What the document and the reader ask of the viewer that shows the page.
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/timer.h"

// ---------------------------------------------------------------- the document's host

void TPageViewer::RepaintRequest() {
  paint_panel_->Invalidate();
}

void TPageViewer::RepaintRequest(const TRect& Area) {
  paint_panel_->InvalidateRect(Area);
}

// The interval goes in before the timer is enabled, so the clock starts with the requested pace
// and not with the one left from an earlier animation.
void TPageViewer::StartAnimationClock(unsigned IntervalMs) {
  animation_timer_->SetInterval(IntervalMs);
  animation_timer_->SetEnabled(true);
}

void TPageViewer::StopAnimationClock() {
  animation_timer_->SetEnabled(false);
}

// The message is only queued here, because a box shown in the middle of layout could trigger a
// paint of a half laid out document. ShowPendingLayoutErrors empties the queue once in_layout_ is
// false.
void TPageViewer::ReportLayoutError(const std::string& Message) {
  layout_errors_.push_back(Message);
}

TWinControl* TPageViewer::ControlParent() {
  return paint_panel_;
}

TObject* TPageViewer::EventSender() {
  return this;
}

// ---------------------------------------------------------------- the reader's host

bool TPageViewer::StreamRequest(const std::string& Src, TMemoryStream*& Stream) {
  // Without a handler the answer is false and Stream is untouched. True says only that the handler
  // was asked, not that it supplied a stream.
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
  // With no handler, Buffer and BuffSize keep the values the caller gave them.
  if (OnInclude) OnInclude(this, Command, Params, Buffer, BuffSize);
}

void TPageViewer::SoundRequest(const std::string& Src, int Loop, bool Terminate) {
  if (OnSoundRequest) OnSoundRequest(this, Src, Loop, Terminate);
}

void TPageViewer::MetaFound(const std::string& HttpEq, const std::string& Name,
                            const std::string& Content) {
  // MetaHandler fires OnMeta and also notes a refresh delay and address, which LoadPageFile
  // reports after the load.
  MetaHandler(this, HttpEq, Name, Content);
}

bool TPageViewer::HandlesScripts() {
  return bool(on_script_);
}

void TPageViewer::ScriptFound(const std::string& Name, const std::string& Language,
                              const std::string& Script) {
  if (on_script_) on_script_(this, Name, Language, Script);
}
