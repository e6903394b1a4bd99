#pragma once
// The parts the document drives that are built alongside it: each real
// header is used as soon as it exists. The fallbacks below are placeholders
// of the smallest form the document compiles against, until those parts land.

#include <string>

#include "html/core/free_list.h"
#include "platform/types.h"

class TCanvas;
class TSectionList;

#if __has_include("html/document/indent_manager.h")
#include "html/document/indent_manager.h"
#else
#include "html/core/indent_manager.h"
class IndentManager : public IndentManagerBasic {};
#endif

#if __has_include("html/document/font_runs.h")
#include "html/document/font_runs.h"
#else
class TFontObj {
 public:
  static void SetHoverForLink(TFontObj* Run, const TPtrList<TFontObj>* List, bool Flag) {}
};
#endif

#if __has_include("html/document/inline_objects.h")
#include "html/document/inline_objects.h"
#else
class TImageObj : public TObject {
 public:
  void PaintImage(TCanvas* Canvas, int X, int TopY, int BaselineY, TFontObj* Run) {}
};
class TPanelObj : public TObject {
 public:
  bool Painted = false;
};
class TFormControlObj : public TObject {
 public:
  bool Shown = false;
  bool HasHostedControl = true;
  int HostedLeft = -4000;
  bool HostedVisible = false;
};
#endif

#if __has_include("html/style/style_list.h")
#include "html/style/style_list.h"
#else
class TStyleList {
 public:
  explicit TStyleList(TSectionList* ADocument) {}
  void Clear() {}
  void LoadDefaults(const std::string& FontName, const std::string& PreFontName, double Points,
                    TColor TextColor, TColor LinkColor, TColor VisitedColor, TColor HoverColor,
                    bool UnderlineLinks, TFontCharset Charset, int VMargin, int HMargin) {}
};
#endif

#if __has_include("html/images/bitmap_cache.h")
#include "html/images/bitmap_cache.h"
#else
class TStringBitmapList {
 public:
  void ReleaseUse(const std::string& Name) {}
};
#endif
