#pragma once
// Scopes the viewer's loads and re-layouts run in: each puts back on every road
// out what it changed.

#include "html/viewer/page_viewer.h"
#include "platform/cursors.h"

// Shows the hour-glass for a scope and puts the previous cursor back.
class THourGlass {
 public:
  THourGlass() : saved_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
  ~THourGlass() { Screen->SetCursor(saved_); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  TCursor saved_;
};

// Sets a flag for a scope and puts its previous value back.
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
