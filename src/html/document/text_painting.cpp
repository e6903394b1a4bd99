// Painting of a text section: runs with their fonts and selection, sub- and
// superscript, inline pictures, panels and form controls; floating pictures are
// queued on the document and drawn after all text.

#include <algorithm>

#include "html/document/cells.h"
#include "html/document/indent_manager.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/style/fonts.h"
#include "platform/canvas.h"

// Walks the section's lines from top to bottom, skips those outside the view, and on paper moves
// the page break above a line that would be cut. Each remaining line is then drawn from left to
// right in pieces: text of one font and selection state, an object or a form control. A cursor
// carries the x position from piece to piece, and the vertical places are worked out from the
// line's bottom. PaintLeft has to be set before a line is painted, since the line starts from it.
// The bottom of the section is returned even if nothing is drawn.
int TSection::PaintContent(TCanvas* canvas, const TRect& clip, IndentManager* indents, int x,
                           int horzRef, int vertRef) {
  PaintLeft = x;
  const int result = LayoutY + FlowHeight;
  TSectionList* doc = Document;
  if (TextBuffer.empty() || !doc || !indents) return result;
  const int scrollTop = doc->ScrollTop;
  if (LayoutY - scrollTop + ExtentHeight < clip.Top || LayoutY - scrollTop >= clip.Bottom)
    return result;
  // Text is placed by its baseline, so runs of different sizes line up. The old alignment is put
  // back after the loop, which is also reached when a page break ends it early.
  const unsigned oldAlign = canvas->SetTextAlign(TA_BASELINE);
  // The bounds become indexes into this section's buffer. They may be negative or past its end
  // when the selection starts or ends in another section.
  const int selStart = doc->SelectionStart - FirstPos;
  const int selEnd = doc->SelectionEnd - FirstPos;
  int y = LayoutY;
  for (LineRec& line : Lines) {
    const int total = line.TotalHeight();
    if (!doc->IsPrintCopy) {
      const int top = y - scrollTop;
      if (top + line.DrawnHeight <= clip.Top || top >= clip.Bottom) {
        y += total;
        continue;
      }
    } else if (y + line.DrawnHeight <= doc->PageBreakY) {
      // Such a line ended above the top of this page and needs no painting here.
      if (y + line.DrawnHeight <= clip.Top + scrollTop) {
        y += total;
        continue;
      }
    } else if (line.DrawnHeight <= clip.Bottom - clip.Top) {
      // The line would be cut: the page ends above it.
      doc->PageBreakY = std::min(doc->PageBreakY, y);
      break;
    }
    const int textBottom = y + line.SpaceAbove + line.LineTextHeight;
    PaintLine(canvas, line, textBottom, indents, selStart, selEnd);
    y += total;
  }
  canvas->SetTextAlign(oldAlign);
  return result;
}

void TSection::PaintLine(TCanvas* canvas, LineRec& line, int textBottom, IndentManager* indents,
                         int selStart, int selEnd) {
  TSectionList* doc = Document;
  const int scrollTop = doc->ScrollTop;
  const bool print = doc->IsPrintCopy;
  const bool dummyCaret = doc->DummyCaret;
  int cursor = PaintLeft + line.LineIndent;
  line.DrawnX = cursor;
  line.TextTop = textBottom - line.LineTextHeight;
  const int lineTop = line.TextTop - line.SpaceAbove;
  // True until something that takes up width has been placed. A floating object met before that
  // aligns with the top of the line, a later one with its bottom.
  bool lineStart = true;
  const int end = line.LineStart + line.CharCount;
  const int length = int(TextBuffer.size());
  int p = line.LineStart;
  while (p < end) {
    TFontObj* run;
    SelectRunFont(canvas, p, run);
    // Taken off the advance after each text piece, and half of it off the starting x. It is 0 when
    // no run is found.
    const int ov = run ? run->GlyphOverhang : 0;
    const char c = TextBuffer[size_t(p)];
    TFloatingObj* object = IsObjectMarker(c) ? InlineObjects.ObjectAtPosition(p) : nullptr;
    TFormControlObj* control = IsControlMarker(c) ? SectionControls.ControlAtPosition(p) : nullptr;
    if (object) {
      const int spaced = object->ObjectWidth + object->LeftSpace + object->RightSpace;
      if (auto* image = dynamic_cast<TImageObj*>(object)) {
        if (!image->IsFloat()) {
          image->PaintImage(canvas, cursor + image->LeftSpace, textBottom - line.LineTextHeight,
                            textBottom - line.LineDescent, run);
          cursor += spaced;
          lineStart = false;
        } else {
          // A floating image is only queued and leaves the cursor alone, because it takes no width
          // on the line.
          if (doc->DrawQueue)
            doc->DrawQueue->QueueImage(image, canvas, indents->LeftBase + image->FloatX,
                                       lineStart ? lineTop : textBottom,
                                       textBottom - line.LineDescent, run);
        }
      } else if (auto* panel = dynamic_cast<TPanelObj*>(object)) {
        panel->Painted = true;
        int px, py;
        if (panel->IsFloat()) {
          px = indents->LeftBase + panel->FloatX;
          py = panel->TopSpace + (lineStart ? lineTop : textBottom);
        } else {
          px = cursor + panel->LeftSpace;
          py = ObjectTopOnLine(panel->Alignment, line.TextTop, textBottom - line.LineDescent, run,
                               panel->ObjectHeight, panel->TopSpace, panel->BottomSpace);
          cursor += spaced;
          lineStart = false;
        }
        if (print)
          panel->PrintPanelPlaceholder(canvas, px, py - scrollTop);
        else
          panel->PlacePanel(px, py - scrollTop);
      }
      ++p;
      continue;
    }
    if (control) {
      // A control without a hosted one takes no width; only its marker is passed over.
      if (control->HasHostedControl) {
        control->Shown = true;
        const int h = control->HostedHeight;
        int cy;
        switch (control->Alignment) {
          case ATop:
            cy = line.TextTop;
            break;
          case AMiddle:
            // With textBottom 100, a line height of 40 and a control 20 high, cy is 100 - 30 = 70:
            // the control fills 70 to 90, the middle of 60 to 100.
            cy = textBottom - (line.LineTextHeight + h) / 2;
            break;
          case ABaseline:
            cy = textBottom - h - line.LineDescent;
            break;
          default:
            cy = textBottom - h;
            break;
        }
        const int cx = cursor + control->LeftSpace;
        if (print) {
          control->PaintForPrint(canvas, cx, cy - scrollTop);
        } else {
          if (control->Kind == fcRadioButton) {
            TCellBasic* cell = control->Cell;
            control->SetPanelColor(cell && cell->HasBackground ? cell->BackgroundColor
                                                               : doc->BackgroundColor);
          }
          control->PlaceHostedControl(cx, cy - scrollTop);
        }
        cursor += control->HostedWidth + control->LeftSpace + control->RightSpace;
        lineStart = false;
      }
      ++p;
      continue;
    }

    // A text piece: up to the next run, object, control or selection bound.
    bool selected = false;
    int bound = UnboundedLineWidth;
    // A piece ends where the selection starts or ends, so it is wholly selected or not at all.
    // Selection is not shown in print.
    if (!print && selEnd >= selStart) {
      if (p < selStart) {
        bound = selStart - p;
      } else if (p >= selEnd) {
        // The character at the caret gets a piece of its own, so the caret can be drawn at its
        // left edge.
        bound = (p == selStart && dummyCaret) ? 1 : UnboundedLineWidth;
      } else {
        selected = true;
        bound = selEnd - p;
      }
    }
    // With 20 characters left on the line, 12 in the run, an object 15 away and the selection 5
    // away, the piece has 5. The minimum of 1 makes sure the loop moves on.
    const int m = std::max(
        1,
        std::min({end - p, FontRuns.RunLengthFrom(p, length), InlineObjects.DistanceToNextObject(p),
                  SectionControls.DistanceToNextControl(p), std::min(bound, UnboundedLineWidth)}));
    TMyFont* font = run ? run->FontActive : SectionFont.get();
    TColor textColor = font->Color();
    TColor background = font->TextBackground;
    if (print) {
      // A device with fewer than three colours prints black; a negative count means many colours.
      // If backgrounds are not printed, text whose red and green are both 0xE0 or more, such as
      // white, turns grey to stay readable on paper.
      const int colors = canvas->GetDeviceCaps(NUMCOLORS);
      if (colors >= 0 && colors < 3)
        textColor = clBlack;
      else if (!doc->PrintBackgrounds && (ColorToRGB(textColor) & 0xE0E0) == 0xE0E0)
        textColor = 0x02A0A0A0;
    }
    if (selected) {
      canvas->SetBkMode(OPAQUE);
      canvas->SetBkColor(textColor);
      // Selected text swaps its colours, using the document's background where the font has none.
      canvas->SetTextColor(background == clNone ? doc->BackgroundColor : background);
    } else if (background == clNone) {
      canvas->SetBkMode(TRANSPARENT);
      canvas->SetTextColor(textColor);
    } else {
      canvas->SetBkMode(OPAQUE);
      canvas->SetBkColor(background);
      canvas->SetTextColor(textColor);
    }
    // Changes are made to a copy. The width below is measured on the buffer itself, with the same
    // p and m, so dropped characters do not disturb it.
    std::string piece = TextBuffer.substr(size_t(p), size_t(m));
    for (char& ch : piece)
      if (ch == HardSpace) ch = ' ';
    const int extent = TextExtent(canvas, p, m);
    const int baseline = textBottom - line.LineDescent - scrollTop;
    if (Preformatted) {
      const TRect r{indents->LeftBase, lineTop - scrollTop, indents->LeftBase + indents->ClipWidth,
                    textBottom + 1 - scrollTop};
      std::erase(piece, LineBreakMarker);
      canvas->ExtTextOut(cursor - ov / 2, baseline, ETO_CLIPPED, &r, piece);
    } else {
      // A superscript rises by a third of its line span, 5 for a span of 15. A subscript sinks by
      // half its descent plus 1, 3 for a descent of 4.
      int shift = 0;
      if (run && run->ScriptShift == scSuperscript)
        shift = run->LineSpan / -3;
      else if (run && run->ScriptShift == scSubscript)
        shift = run->GlyphDescent / 2 + 1;
      // One space or break mark at the end of the line is not drawn, so an opaque background does
      // not stick out behind the text.
      if (p + m == end && !piece.empty() &&
          (piece.back() == LineBreakMarker || piece.back() == ' '))
        piece.pop_back();
      std::erase(piece, LineBreakMarker);
      canvas->ExtTextOut(cursor - ov / 2, baseline + shift, 0, nullptr, piece);
      if (dummyCaret && !selected && p == selStart) {
        // The caret follows the shift of sub- and superscript. It is a bar one pixel wide, filled
        // with the text colour, and the brush is restored afterwards for later painting.
        const int caretBottom =
            textBottom + (run ? run->GlyphDescent : 0) + shift - line.LineDescent - scrollTop;
        const TColor oldBrush = canvas->Brush()->Color;
        const TBrushStyle oldStyle = canvas->Brush()->Style;
        canvas->Brush()->Color = textColor;
        canvas->Brush()->Style = bsSolid;
        canvas->FillRect(
            {cursor - ov, caretBottom - (run ? run->LineSpan : 0), cursor - ov + 1, caretBottom});
        canvas->Brush()->Color = oldBrush;
        canvas->Brush()->Style = oldStyle;
      }
    }
    cursor += extent - ov;
    lineStart = false;
    p += m;
  }
}
