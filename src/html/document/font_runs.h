#pragma once
// Font runs of a text section: which font draws each stretch of the buffer and
// which link it belongs to.

#include <cstdint>
#include <memory>

#include "html/core/free_list.h"
#include "html/core/url_target.h"

class TMyFont;
class TSection;

// Where a run's text stands against the line: inside SUB or SUP.
enum TScriptShift : uint8_t { scNormal = 0, scSubscript = 1, scSuperscript = 2 };

class TFontObj {
 public:
  TFontObj(TSection* section, int runStart, std::unique_ptr<TMyFont> font);
  TFontObj(TSection* section, const TFontObj& source);
  ~TFontObj();
  TFontObj(const TFontObj&) = delete;
  TFontObj& operator=(const TFontObj&) = delete;

  TSection* Section;
  bool IsVisited = false;
  bool IsHovered = false;
  int RunStart;
  TMyFont* FontActive = nullptr;  // one of the three below
  std::unique_ptr<TMyFont> FontPlain;
  std::unique_ptr<TMyFont> FontVisited;
  std::unique_ptr<TMyFont> FontHover;
  int LineSpan = 0;  // character height plus external leading
  int GlyphHeight = 0;
  int GlyphOverhang = 0;
  int GlyphDescent = 0;
  TScriptShift ScriptShift = scNormal;
  TUrlTarget RunLink;
  // Set while the run is listed in the document's LinkRuns, so that switching fonts
  // inside a link need not search that list.
  bool InLinkRuns = false;

  void ReplaceFont(std::unique_ptr<TMyFont> font);
  void ApplyVisitedState(bool flag);
  void ApplyHoverState(bool flag);
  // Hover wins over visited, visited over plain; a look the run lacks keeps the current font.
  void SelectActiveFont();
  // Hover look for the run and its neighbours of the same link in list.
  static void SetHoverForLink(TFontObj* run, const TPtrList<TFontObj>* list, bool flag);
  const std::string& LinkUrlText() const { return RunLink.Url; }
  void UpdateMetrics();
};

class TFontList : public TFreeList<TFontObj> {
 public:
  TFontList() = default;
  TFontList(TSection* section, const TFontList& source);

  TMyFont* FontOfPosition(int offset, int& overhang) const;
  TFontObj* RunAt(int offset, int& index) const;
  int RunLengthFrom(int offset, int sectionLength) const;
};
