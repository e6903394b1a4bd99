#pragma once
// A tiny section kind for the document tests: it owns a fixed number of
// positions, stands a fixed height and answers the queries for its own
// range, so that the cell and document dispatchers can be watched.

#include <string>
#include <vector>

#include "html/core/process_error.h"
#include "html/core/url_target.h"
#include "html/document/document_host.h"
#include "html/document/section_base.h"
#include "html/document/section_list.h"

class TTestSection : public TSectionBase {
 public:
  int Chars;
  int SourceStart;  // source position of the first character
  bool Fail = false;
  // Fails with an error that no cell handles (as running out of memory would).
  bool FailHard = false;
  bool Empty = false;
  bool* FreedFlag = nullptr;
  std::vector<const TFontObj*> Runs;
  std::vector<std::string>* PaintLog = nullptr;
  std::string Tag;
  bool Block = false;     // answers DropBottomMargin like a box in the flow
  bool Absolute = false;  // positioned absolutely
  int MarginDrops = 0;
  int Copies = 0;
  // When set, a link test over the section reports this run as hovered.
  TFontObj* HoverRun = nullptr;

  TTestSection(TSectionList* Doc, int AChars, int AHeight, int ASourceStart = 0,
               const std::string& ATag = "")
      : TSectionBase(Doc), Chars(AChars), SourceStart(ASourceStart), Tag(ATag) {
    FlowHeight = AHeight;
  }
  ~TTestSection() override {
    if (FreedFlag) *FreedFlag = true;
  }

  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width, int Height,
                    IndentManager* Indents, int& MaxWidth, int& Curs) override {
    if (Fail) throw EProcessError("Table has too many Columns");
    if (FailHard) throw Exception("out of memory");
    TSectionBase::ComputeLayout(Canvas, X, Y, HorzRef, VertRef, Width, Height, Indents, MaxWidth,
                                Curs);
    PosCount = Chars;
    Curs += Chars;
    MaxWidth = Chars * 10;
    return FlowHeight;
  }
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override {
    if (PaintLog) PaintLog->push_back(Tag);
    return TSectionBase::PaintContent(Canvas, Clip, Indents, X, HorzRef, VertRef);
  }
  int PositionAt(TCanvas*, int X, int Y, int& CaretX, int& CaretY, int& CaretHeight,
                 bool& InText) override {
    CaretY = LayoutY;
    return FirstPos;
  }
  int SourceToDocPos(int SourcePos, bool Previous) override {
    if (SourcePos < SourceStart || SourcePos >= SourceStart + Chars) return -1;
    return FirstPos + (SourcePos - SourceStart);
  }
  int DocToSourcePos(int Pos) override {
    if (Pos < FirstPos || Pos >= FirstPos + Chars) return -1;
    return SourceStart + (Pos - FirstPos);
  }
  bool PositionToXY(TCanvas*, int Pos, int& X, int& Y) override {
    if (Pos < FirstPos || Pos >= FirstPos + Chars) return false;
    X = Pos - FirstPos;
    Y = LayoutY;
    return true;
  }
  bool CharAt(int Pos, char& Ch, TObject*& Obj) override {
    if (Pos < FirstPos || Pos > FirstPos + Chars) return false;
    Ch = Pos == FirstPos + Chars ? '$' : 'x';
    Obj = this;
    return true;
  }
  bool LinkAt(TCanvas*, int X, int Y, TUrlTarget*& Link, TFormControlObj*& Control) override {
    if (!HoverRun) return false;
    Document->HoverLink = HoverRun;
    Link = new TUrlTarget();
    return true;
  }
  bool IsEmptyParagraph() const override { return Empty; }
  bool IsAbsolutelyPositioned() const override { return Absolute; }
  bool DropBottomMargin() override {
    if (!Block || Absolute) return false;
    ++MarginDrops;
    return true;
  }
  void CopySelection() override { ++Copies; }
  void CollectHeldObjects(THeldObjects& Held) const override {
    TSectionBase::CollectHeldObjects(Held);
    Held.LinkRuns.insert(Held.LinkRuns.end(), Runs.begin(), Runs.end());
  }
};

// A host that remembers what the document asked of it.
class TTestDocumentHost : public TDocumentHost {
 public:
  int Repaints = 0;
  bool ClockRunning = false;
  unsigned ClockInterval = 0;
  int ClockStarts = 0;
  std::vector<std::string> LayoutErrors;

  std::vector<TRect> RepaintedAreas;

  void RepaintRequest() override { ++Repaints; }
  void RepaintRequest(const TRect& Area) override { RepaintedAreas.push_back(Area); }
  void StartAnimationClock(unsigned IntervalMs) override {
    ClockRunning = true;
    ClockInterval = IntervalMs;
    ++ClockStarts;
  }
  void StopAnimationClock() override { ClockRunning = false; }
  void ReportLayoutError(const std::string& Message) override { LayoutErrors.push_back(Message); }
};
