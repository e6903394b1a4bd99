#pragma once
// PANEL elements: a rectangle of the page that the host application fills with a
// window of its own. The document makes a plain panel on the viewer's drawing
// surface, hands it to the host, keeps it at its place as the page scrolls and
// says when it lets it go; a printed page gets a box with the ALT text instead.

#include <memory>
#include <string>

#include "html/document/floating_obj.h"
#include "platform/panel.h"

class TAttributeList;
class TCellBasic;

// The panel the host fills. Shown only while ShownFlag is set; the host may clear it.
class ThvPanel : public TPanel {
 public:
  explicit ThvPanel(TWinControl* parent = nullptr) : TPanel(parent) {}
  bool ShownFlag = true;
  // The NAME of the element when it can be a component name, else empty.
  std::string Name;
};

class TPanelObj : public TFloatingObj {
 public:
  TPanelObj(TSectionList* document, int position, TAttributeList* attributes,
            TCellBasic* cell = nullptr);
  // The copy a print copy holds: a panel of its own on the copy's surface,
  // known to nobody.
  TPanelObj(TSectionList* document, const TPanelObj& source);
  ~TPanelObj() override;

  TFloatingObj* CopyFor(TSectionList* document) const override {
    return new TPanelObj(document, *this);
  }

  TSectionList* Document = nullptr;  // null in a print copy
  bool Painted = false;
  std::string AltText;
  std::unique_ptr<ThvPanel> Panel;
  int PanelMoves = 0;  // times a painting moved the panel

  bool ShownFlag() const { return Panel && Panel->ShownFlag; }
  // Moves the panel to (X, Y) of the drawing surface, touching it only when
  // its place changes, and shows it when its shown flag is set.
  void PlacePanel(int x, int y);
  // Out of sight until a painting places it again.
  void HidePanel();
  void PrintPanelPlaceholder(TCanvas* canvas, int x, int y);
};
