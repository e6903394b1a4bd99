#pragma once
// A page read into a document of its own, laid out at a width and painted offscreen,
// with the geometry of its blocks at hand.

#include <memory>
#include <string>
#include <vector>

#include "html/document/block.h"
#include "html/document/document_host.h"
#include "html/document/section_list.h"
#include "html/document/section_walk.h"
#include "html/reader/html_reader.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "scratch_folder.h"

// Resolves the page's references in a folder of its own.
class TFolderHost : public TDocumentHost, public THtmlReaderHost {
 public:
  ScratchFolder Folder;
  int MarginWidth = 0;
  int MarginHeight = 0;
  // Drive and network names stay as they are, for the reader to refuse.
  std::string ResolveFileName(const std::string& Reference) override {
    return platform::IsDriveOrUncPath(Reference) ? Reference : Folder.Path(Reference);
  }
  int DefaultMarginWidth() override { return MarginWidth; }
  int DefaultMarginHeight() override { return MarginHeight; }
};

class TBlockPage {
 public:
  // Without margins of its own unless the host gives some.
  explicit TBlockPage(const std::string& Html, int Width = 400, TFolderHost* AHost = nullptr)
      : Host(AHost ? AHost : &OwnHost), Doc(Host) {
    Doc.SetDefaults("Arial", "Courier New", 12, clBlack, clBlue, clPurple, clBlue, clWhite, false,
                    true, DEFAULT_CHARSET, Host->MarginHeight, Host->MarginWidth);
    THtmlReader Reader(Host);
    Reader.ParseHtmlFromBuffer(&Doc, Html.data(), static_cast<int>(Html.size()));
    Layout(Width);
  }

  int Layout(int Width) {
    int Curs = 0;
    MaxWidth = 0;
    Height = Doc.ComputeLayout(platform::ScreenCanvas(), 0, Width, 300, MaxWidth, Curs);
    return Height;
  }

  // The page as the viewer shows it at ScrollTop on a white background.
  std::unique_ptr<TBitmap> Paint(int Width, int SurfaceHeight, int ScrollTop = 0);

  TBlock* Body() const { return dynamic_cast<TBlock*>(Doc.Items(Doc.Count() - 1)); }
  // The blocks inside the body, outer ones first, in document order.
  std::vector<TBlock*> Blocks() const {
    std::vector<TBlock*> Out;
    if (TBlock* B = Body()) CollectBlocks(B->ContentCell.get(), Out);
    return Out;
  }
  std::vector<TSection*> Texts() const { return TextSections(&Doc); }

  TFolderHost OwnHost;
  TFolderHost* Host;
  TSectionList Doc;
  int Height = 0;
  int MaxWidth = 0;
};

// A print copy of a page's document, laid out at Width.
inline std::unique_ptr<TSectionList> PrintCopy(TSectionList& Doc, int Width) {
  auto Copy = std::make_unique<TSectionList>(&Doc);
  Copy->IsPrintCopy = true;
  int MaxWidth = 0, Curs = 0;
  Copy->ComputeLayout(platform::ScreenCanvas(), 0, Width, 300, MaxWidth, Curs);
  return Copy;
}

// A document painted from ScrollTop into a white picture whose clip ends at ClipBottom.
inline std::unique_ptr<TBitmap> PaintDocument(TSectionList& Doc, int Width, int Height,
                                              int ScrollTop = 0, int ClipBottom = -1) {
  auto Shot = std::make_unique<TBitmap>();
  Shot->SetSize(Width, Height);
  Shot->Canvas()->Brush()->Color = clWhite;
  Shot->Canvas()->Brush()->Style = bsSolid;
  Shot->Canvas()->FillRect(TRect{0, 0, Width, Height});
  Doc.SetScrollTop(ScrollTop);
  Doc.PaintContent(Shot->Canvas(), TRect{0, 0, Width, ClipBottom < 0 ? Height : ClipBottom}, 6000,
                   0, 0, 0, 0);
  return Shot;
}

// The border box of a block in the flow, in document coordinates.
inline TRect BorderBox(const TBlock& B) {
  return TRect{B.ContentLeft - B.Box[piPaddingLeft] - B.Box[piBorderLeftWidth],
               B.TopY - B.Box[piPaddingTop] - B.Box[piBorderTopWidth],
               B.ContentLeft + B.ContentWidth + B.Box[piPaddingRight] + B.Box[piBorderRightWidth],
               B.InnerBottom + B.Box[piPaddingBottom] + B.Box[piBorderBottomWidth]};
}

inline std::unique_ptr<TBitmap> TBlockPage::Paint(int Width, int SurfaceHeight, int ScrollTop) {
  return PaintDocument(Doc, Width, SurfaceHeight, ScrollTop);
}
