/*
 * Checks what a text section holds once pieces have been appended to it, with no layout or
 * painting: which blanks survive, which marker bytes stand for pictures, controls and breaks, and
 * which source position each byte keeps. A section comes from NewSection, is filled through the
 * append calls, and its buffer, positions and font runs are then read directly. Doc and Style are
 * shared by the sections of one test, so a link run opened in a section also counts in
 * Doc.LinkRuns. Link looks, print copies and the dropping of empty sections are checked on the
 * same kind of section.
 */
#include <gtest/gtest.h>

#include "text_section_fixture.h"

namespace {

// The arguments of one Append call; SourcePos belongs to the first byte of Text, and the bytes
// after it count up from there.
struct Token {
  std::string Text;
  int SourcePos;
  bool NoWrap = false;
};

// Positions holds one source position for each byte left in Buffer, so a dropped blank shows up as
// a gap. For "a " at 0 and " b" at 10 the second blank goes and b keeps 11, giving 0, 1, 11.
struct BuildCase {
  const char* Name;
  std::vector<Token> Tokens;
  std::string Buffer;
  std::vector<int> Positions;
};

class TextSectionBuilding : public ::testing::Test, public TextSectionFixture {};

TEST_F(TextSectionBuilding, BlanksCollapseAndSourcePositionsStay) {
  // A break that replaces a space takes over its slot and its position: in the fourth case the
  // break comes from 4 but reports 1. Byte 5 in the input is stored as A0. Within one token the
  // last of a run of these supplies the position (2, not 1), but across two tokens the earlier one
  // stays (1, not 5). Next to an ordinary space only the space survives.
  const std::vector<BuildCase> cases = {
      {"space then space", {{"a ", 0}, {" b", 10}}, "a b", {0, 1, 11}},
      {"no leading space", {{" a", 0}}, "a", {1}},
      {"space-only token after space", {{"a ", 0}, {" ", 5}, {"b", 6}}, "a b", {0, 1, 6}},
      {"break replaces the space",
       {{"a ", 0}, {"\x08", 4}, {" b", 7}},
       "a\x08"
       "b",
       {0, 1, 8}},
      {"break at the start stays",
       {{"\x08", 3}, {"a", 4}},
       "\x08"
       "a",
       {3, 4}},
      {"break after a letter", {{"a", 0}, {"\x08", 1}}, "a\x08", {0, 1}},
      {"no-break blanks: last of a run",
       {{"a\x05\x05"
         "b",
         0, true}},
       "a\xA0"
       "b",
       {0, 2, 3}},
      {"no-break blank after space",
       {{"a \x05\x05"
         "b",
         0, true}},
       "a b",
       {0, 1, 4}},
      {"no-break blank before space", {{"a\x05 b", 0, true}}, "a b", {0, 2, 3}},
      {"no-break blank at the start",
       {{"\x05"
         "a",
         0, true}},
       "a",
       {1}},
      {"no-break blank after hard space",
       {{"a\x05", 0, true},
        {"\x05"
         "b",
         5, true}},
       "a\xA0"
       "b",
       {0, 1, 6}},
      {"ordinary space inside no-break run kept", {{"a", 0}, {" b", 1, true}}, "a b", {0, 1, 2}},
  };
  for (const BuildCase& c : cases) {
    auto s = NewSection();
    for (const Token& t : c.Tokens) Append(*s, t.Text, t.SourcePos, t.NoWrap);
    EXPECT_EQ(s->TextBuffer, c.Buffer) << c.Name;
    EXPECT_EQ(s->PosCount, int(c.Buffer.size())) << c.Name;
    EXPECT_EQ(s->SourcePositions, c.Positions) << c.Name;
  }
}

// The blank at 10 is dropped after the one at 2, so c starts a new run at offset 3 with source 11.
// The e at 13 directly follows d at 12 and needs no entry of its own. Building the index also
// empties SourcePositions, so positions must be read before that call.
TEST_F(TextSectionBuilding, SourceIndexKeepsRunsOfPositions) {
  auto s = NewSection();
  Append(*s, "ab ", 0);
  Append(*s, " cd", 10);
  Append(*s, "e", 13);
  s->BuildSourceIndex();
  ASSERT_EQ(s->SourceIndex.size(), 2u);
  EXPECT_EQ(s->SourceIndex[0].DocOffset, 0);
  EXPECT_EQ(s->SourceIndex[0].SourceStart, 0);
  EXPECT_EQ(s->SourceIndex[1].DocOffset, 3);
  EXPECT_EQ(s->SourceIndex[1].SourceStart, 11);
  EXPECT_TRUE(s->SourcePositions.empty());
}

// One-character appends make the position store grow repeatedly; earlier entries must survive
// this, and the capacity must stay above the number of characters.
TEST_F(TextSectionBuilding, LongParagraphKeepsEveryPosition) {
  auto s = NewSection();
  for (int i = 0; i < 5000; ++i) Append(*s, "x", i);
  ASSERT_EQ(s->PosCount, 5000);
  EXPECT_EQ(s->SourcePositions[4999], 4999);
  EXPECT_GE(s->SourceCapacity, 5001);
}

TEST_F(TextSectionBuilding, EnsureNotEmptyLeavesOneSpace) {
  auto s = NewSection();
  s->EnsureNotEmpty(7);
  EXPECT_EQ(s->TextBuffer, " ");
  EXPECT_EQ(s->SourcePositions, std::vector<int>{7});
  // The section already holds a space, so this second call adds nothing.
  s->EnsureNotEmpty(9);
  EXPECT_EQ(s->TextBuffer, " ");
}

// A floated picture leaves its marker in the buffer but does not count as text before the blank,
// so the blank is still a leading one and goes. After an inline picture the same blank is kept. In
// NoWrapMode the picture gets marker 7 instead of 4.
TEST_F(TextSectionBuilding, LeadingSpaceAfterFloatsOnlyIsDropped) {
  auto left = Attributes({{symAlign, "left"}, {symWidth, "20"}, {symHeight, "20"}});
  auto s = NewSection();
  s->AppendImage(left.get(), nullptr, 0);
  Append(*s, " a", 1);
  EXPECT_EQ(s->TextBuffer,
            "\x04"
            "a");
  auto t = NewSection();
  t->AppendImage(nullptr, nullptr, 0);  // inline picture
  Append(*t, " a", 1);
  EXPECT_EQ(t->TextBuffer, "\x04 a");
  auto u = NewSection();
  u->NoWrapMode = true;
  u->AppendImage(left.get(), nullptr, 0);
  u->NoWrapMode = false;
  EXPECT_EQ(u->TextBuffer, "\x07");
}

TEST_F(TextSectionBuilding, PictureStyleFloatWinsOverVerticalAlignment) {
  auto s = NewSection();
  TImageObj* image = s->AppendImage(nullptr, nullptr, 0);
  TProperties style;
  style.Slots[piVerticalAlign] = TPropertyValue::Text("middle");
  image->ApplyImageStyle(&style);
  EXPECT_EQ(image->Alignment, AMiddle);
  EXPECT_EQ(image->LeftSpace, 0);
  // The vertical alignment is still set in the same style here, so this shows that the float takes
  // precedence. It also brings a space of 3 on both sides, where the aligned picture had 0 on the
  // left.
  style.Slots[piFloat] = TPropertyValue::Text("right");
  image->ApplyImageStyle(&style);
  EXPECT_EQ(image->Alignment, ARight);
  EXPECT_EQ(image->LeftSpace, 3);
  EXPECT_EQ(image->RightSpace, 3);
}

TEST_F(TextSectionBuilding, FontRunsAndLinkRuns) {
  TUrlTarget link;
  link.SetLink("a.htm", "", Serials);
  auto s = NewSection(nullptr, &link);
  ASSERT_EQ(Doc.LinkRuns->Count(), 1);
  s->SwitchFont(&Style);
  // No text has been added since the run began, so switching again must not leave an empty run
  // behind, neither here nor in Doc.LinkRuns.
  s->SwitchFont(&Style);
  EXPECT_EQ(s->FontRuns.Count(), 1);
  EXPECT_EQ(Doc.LinkRuns->Count(), 1);
  EXPECT_NE(s->FontRuns.Last()->FontHover, nullptr);
  EXPECT_NE(s->FontRuns.Last()->FontVisited, nullptr);
  Append(*s, "ab", 0);
  // With "ab" in place the switch opens a second run at offset 2. It carries the same link serial
  // and is registered in the document as well.
  s->SwitchFont(&Style);
  EXPECT_EQ(s->FontRuns.Count(), 2);
  EXPECT_EQ(Doc.LinkRuns->Count(), 2);
  EXPECT_EQ(s->FontRuns.Last()->RunLink.Serial, link.Serial);
  Append(*s, "c", 2);
  TUrlTarget none;
  s->BeginLink(symEndA, &Doc, &none, &Style);  // the text after the link
  Append(*s, "d", 3);
  EXPECT_EQ(s->FontRuns.Count(), 3);
  EXPECT_TRUE(s->FontRuns.Last()->RunLink.Url.empty());
  EXPECT_EQ(Doc.LinkRuns->Count(), 2);
  int index;
  // The text is "abcd" with runs starting at 0, 2 and 3. Position 1 is in the first run, 2 starts
  // the second, and a position past the end gives the last run.
  EXPECT_EQ(s->FontRuns.RunAt(1, index), s->FontRuns.Items(0));
  EXPECT_EQ(s->FontRuns.RunAt(2, index), s->FontRuns.Items(1));
  EXPECT_EQ(s->FontRuns.RunAt(99, index), s->FontRuns.Items(2));
  EXPECT_EQ(s->FontRuns.RunLengthFrom(0, s->PosCount), 2);
  EXPECT_EQ(s->FontRuns.RunLengthFrom(3, s->PosCount), 1);
  // Hovering one run marks the other run of the same link too, so a link split by a font change
  // lights up as a whole; the plain run after it stays unmarked.
  TFontObj::SetHoverForLink(s->FontRuns.Items(0), Doc.LinkRuns.get(), true);
  EXPECT_TRUE(s->FontRuns.Items(1)->IsHovered);
  EXPECT_FALSE(s->FontRuns.Items(2)->IsHovered);
  // Takes the section's runs out of the document's list, which would otherwise still count them.
  s->ReleaseLinkFonts();
  EXPECT_EQ(Doc.LinkRuns->Count(), 0);
}

// Attribute values match regardless of case, and an unknown one clears both sides. A style value
// wins over the attribute, even when it is "none".
TEST_F(TextSectionBuilding, ClearFromAttributeAndStyle) {
  struct Case {
    const char* Attribute;
    const char* StyleClear;
    TClearKind Kind;
  };
  for (Case c : {Case{"left", nullptr, ckLeft}, Case{"RIGHT", nullptr, ckRight},
                 Case{"all", nullptr, ckBoth}, Case{"junk", nullptr, ckBoth},
                 Case{"right", "left", ckLeft}, Case{"left", "none", ckNone}}) {
    auto attributes = Attributes({{symClear, c.Attribute}});
    // Style lives on across the loop, so the slot is reset to an empty value when a case has no
    // style; otherwise an earlier case's value could carry over.
    Style.Slots[piClear] = c.StyleClear ? TPropertyValue::Text(c.StyleClear) : TPropertyValue();
    EXPECT_EQ(NewSection(attributes.get())->ClearKind, c.Kind) << c.Attribute;
  }
}

TEST_F(TextSectionBuilding, FormControlKindsAndMarkers) {
  struct Case {
    THtmlSymbol Symbol;
    std::vector<std::pair<THtmlSymbol, std::string>> Attributes;
    TFormControlKind Kind;
    std::string Buffer;
    int Controls;
  };
  // An unknown or absent input type falls back to an edit field. An image input is stored as a
  // picture marker and a hidden one leaves no byte, and neither counts in SectionControls. A
  // select becomes a list box from size 2 or when multiple is present, even with an empty value.
  const std::vector<Case> cases = {
      {symInput, {{symType, "IMAGE"}}, fcImage, "\x04", 0},
      {symInput, {{symType, "hidden"}}, fcHidden, "", 0},
      {symInput, {{symType, "bogus"}}, fcEdit, "\x02", 1},
      {symInput, {}, fcEdit, "\x02", 1},
      {symInput, {{symType, "Submit"}}, fcButton, "\x02", 1},
      {symInput, {{symType, "radio"}}, fcRadioButton, "\x02", 1},
      {symInput, {{symType, "checkbox"}}, fcCheckBox, "\x02", 1},
      {symSelect, {{symSize, "1"}}, fcCombo, "\x02", 1},
      {symSelect, {{symSize, "2"}}, fcListBox, "\x02", 1},
      {symSelect, {{symMultiple, ""}}, fcListBox, "\x02", 1},
      {symTextArea, {}, fcTextArea, "\x02", 1},
  };
  for (const Case& c : cases) {
    auto s = NewSection();
    auto attributes = Attributes(c.Attributes);
    TFormControlObj* control = s->AppendFormControl(c.Symbol, &Doc, attributes.get(), nullptr, 0);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Kind, c.Kind) << int(c.Kind);
    EXPECT_EQ(s->TextBuffer, c.Buffer) << int(c.Kind);
    EXPECT_EQ(s->SectionControls.Count(), c.Controls) << int(c.Kind);
  }
  auto s = NewSection();
  // As with pictures, NoWrapMode changes the marker: a control gets 6 instead of 2.
  s->NoWrapMode = true;
  s->AppendFormControl(symTextArea, &Doc, nullptr, nullptr, 0);
  s->NoWrapMode = false;
  EXPECT_EQ(s->TextBuffer, "\x06");
}

TEST_F(TextSectionBuilding, VisitedAndHoverLooksOfALinkRun) {
  TUrlTarget link;
  link.SetLink("a.htm", "", Serials);
  auto s = NewSection(nullptr, &link);
  TFontObj* run = s->FontRuns.Items(0);
  run->FontVisited->SetColor(clRed);
  run->FontHover->SetColor(clGreen);
  // Hover lies on top of the visited state: while hovered the hover font is active, and leaving
  // returns to the visited font, not the plain one.
  run->ApplyVisitedState(true);
  EXPECT_EQ(run->FontActive, run->FontVisited.get());
  run->ApplyHoverState(true);
  EXPECT_EQ(run->FontActive, run->FontHover.get());
  run->ApplyHoverState(false);
  EXPECT_EQ(run->FontActive, run->FontVisited.get());
  run->ApplyVisitedState(false);
  EXPECT_EQ(run->FontActive, run->FontPlain.get());

  // A print copy keeps the text and draws the link with its plain font only.
  Append(*s, "ab", 0);
  // The original is set to visited first, so a copy that merely took over the active look would
  // fail the plain font check below.
  run->ApplyVisitedState(true);
  TSectionList copyDoc(&Doc);
  // Declared after copyDoc, so the copy is destroyed while the document it points to still exists.
  std::unique_ptr<TSectionBase> copy(s->CreateDuplicate(&copyDoc));
  auto* c = dynamic_cast<TSection*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TextBuffer, "ab");
  EXPECT_EQ(c->PosCount, 2);
  ASSERT_EQ(c->FontRuns.Count(), 1);
  EXPECT_EQ(c->FontRuns.Items(0)->FontActive, c->FontRuns.Items(0)->FontPlain.get());
  EXPECT_EQ(c->FontRuns.Items(0)->FontHover, nullptr);
  EXPECT_EQ(c->FontRuns.Items(0)->RunLink.Serial, link.Serial);
  EXPECT_EQ(c->Document, &copyDoc);
}

TEST_F(TextSectionBuilding, EmptySectionsAreDroppedByTheirCell) {
  TUrlTarget link;
  link.SetLink("a.htm", "", Serials);
  // A section with a link but no text is not kept, and its link run must leave Doc.LinkRuns with
  // it. An anchor is reason enough to keep an empty section, as the next one shows.
  Doc.AddSection(NewSection(nullptr, &link).release());
  EXPECT_EQ(Doc.Count(), 0);
  EXPECT_EQ(Doc.LinkRuns->Count(), 0);
  auto anchored = NewSection();
  anchored->HasAnchor = true;
  Doc.AddSection(anchored.release());
  auto text = NewSection();
  Append(*text, "a", 0);
  Doc.AddSection(text.release());
  EXPECT_EQ(Doc.Count(), 2);
}

}  // namespace
