// The style-sheet parser on small sheets and STYLE attributes: selector keys,
// shorthands, comments, at-rules, url() values and where a sheet ends.
#include "html/style/css_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "html/reader/url_functions.h"
#include "html/style/properties.h"
#include "html/style/style_list.h"

namespace {

// A slot as text: a text as it stands, an integer as "=" and eight hex
// digits, a real as "~" and its value, nothing as "".
std::string Describe(const TPropertyValue& V) {
  // Thirty-two bytes hold the longest result: "=" with eight digits takes ten with its terminator,
  // and "~" with a %g real such as -1.79769e+308 takes fifteen.
  char Buffer[32];
  if (V.IsText()) return V.AsText();
  if (V.IsInteger()) {
    // The fixed width keeps leading zeros, so the named colour red reads "=000000FF" and the top
    // byte of a colour can be compared too. %X requires an unsigned argument, hence the cast.
    std::snprintf(Buffer, sizeof Buffer, "=%08X", static_cast<unsigned>(V.AsInteger()));
    return Buffer;
  }
  if (V.IsReal()) {
    // The mark keeps values apart that would print alike: the text "10" gives "10", the real 10
    // gives "~10".
    std::snprintf(Buffer, sizeof Buffer, "~%g", V.AsReal());
    return Buffer;
  }
  return "";
}

using TSlots = std::map<std::string, std::string>;

// The CSS slots of an entry that differ from a new record's, by name.
TSlots ChangedSlots(const TProperties& P) {
  // A new record is the baseline because its slots need not be empty. A declaration that stores
  // exactly the value a new record holds is therefore not reported.
  const TProperties Fresh;
  TSlots Out;
  // The index serves both the slots and the name table, so the two must keep the same order. Slots
  // from CssPropertyCount on are not compared.
  for (int I = 0; I < CssPropertyCount; ++I)
    if (!(P.Slots[I] == Fresh.Slots[I]))
      Out[std::string(CssPropertyNames[I])] = Describe(P.Slots[I]);
  return Out;
}

// The map iterates by name, so equal sets of slots give equal text whatever order the declarations
// had. An empty set gives an empty string.
std::string Print(const TSlots& S) {
  std::string Out;
  for (const auto& [Name, Value] : S) Out += Name + "=" + Value + "; ";
  return Out;
}

// Parses a sheet; returns the character it ended at.
unsigned char ParseSheet(TStyleList& Styles, const std::string& Text,
                         const std::string& Base = std::string(), unsigned char First = ' ') {
  // The source supplies the characters after First; the parser takes First from C as though it had
  // just been read. On return C holds the character that stopped the parse, either "<" or
  // StyleEndChar in these tests.
  TStyleTextSource Source(Text);
  unsigned char C = First;
  ParseStyleBlock(Styles, C, Source, Base, &ReaderUrlFunctions());
  return C;
}

// Sorting makes the result independent of how the list orders its rules, so expected keys are
// written in plain string order.
std::vector<std::string> SortedKeys(const TStyleList& L) {
  std::vector<std::string> Keys;
  for (int I = 0; I < L.Count(); ++I) Keys.push_back(L.Strings(I));
  std::sort(Keys.begin(), Keys.end());
  return Keys;
}

// A missing rule comes back as a slot named "<no rule>" with the key as its value. A comparison
// then fails and prints the key, and Index is not read when Find has not set it.
TSlots RuleSlots(const TStyleList& L, const std::string& Key) {
  int Index;
  if (!L.Find(Key, Index)) return {{"<no rule>", Key}};
  return ChangedSlots(*L.Objects(Index));
}

// The slots of the one rule p of a sheet.
TSlots SlotsOfP(const std::string& Sheet, const std::string& Base = std::string()) {
  // A list of its own for each call keeps declarations of one case from merging into the rule p of
  // the next.
  TStyleList L;
  ParseSheet(L, Sheet, Base);
  return RuleSlots(L, "p");
}

// Keys are lower case, and a comma list gives one key for each selector. In "p 110div " the 1 is
// the count of ancestors and 10 is the first rule number; the blank after "div" belongs to the
// key. Three descendant rules in one sheet get 10, 11 and 12, so two equal "div p" rules stay
// separate entries.
TEST(CssParser, SelectorsAndTheirKeys) {
  struct Case {
    std::string sheet;
    std::vector<std::string> keys;  // sorted
  } cases[] = {
      {"P { color: red }", {"p"}},
      {"h1, H2 ,h3{color:red}", {"h1", "h2", "h3"}},
      {"p.Note, .x, #Main, a:hover, td.c#i:link {color:red}",
       {"#main", ".x", "a:hover", "p.note", "td.c#i:link"}},
      // Descendants: subject, ancestor count, rule number, ancestors nearest first.
      {"div p {color:red}", {"p 110div "}},
      {"ul  ol\r\nli, span {color:red}", {"li 210ol ul ", "span"}},
      {"div p {color:red} div p {color:blue} .a b {color:red}",
       {"b 112.a ", "p 110div ", "p 111div "}},
      {"td.x a:link {color:red}", {"a:link 110td.x "}},
      // What the selector set does not hold ends the selector.
      {"ul > li {color:red}", {"ul"}},
      {"h1 + p {color:red}", {"h1"}},
      {"a[href] {color:red}", {"a"}},
      {"p_x {color:red}", {"p"}},
      {"* {color:red}", {""}},
      {"{color:red}", {""}},
      // A stray "}" starts an empty selector that takes the next block.
      {"p {color:red}} h1 {color:blue} h2 {color:green}", {"", "h2", "p"}},
  };
  for (const Case& c : cases) {
    // Rule numbers run on within a list, so the expected 10 holds only while each case starts with
    // a new one.
    TStyleList L;
    EXPECT_EQ(ParseSheet(L, c.sheet), StyleEndChar) << c.sheet;
    EXPECT_EQ(SortedKeys(L), c.keys) << c.sheet;
  }
}

// Two plain p rules share one entry: the later colour replaces red, while margin-top, which only
// the first rule sets, stays. They use up no rule number, so the first "div p" still gets 10, and
// the one in the next sheet gets 11 because the count lives as long as the list.
TEST(CssParser, RulesOfOneSelectorMergeAndRuleNumbersRunOnAcrossSheets) {
  TStyleList L;
  ParseSheet(L, "p {color: red; margin-top: 1px} p {color: blue}");
  ParseSheet(L, "div p {color: red}");
  ParseSheet(L, "div p {color: red}");
  EXPECT_EQ(SortedKeys(L), (std::vector<std::string>{"p", "p 110div ", "p 111div "}));
  // The doubled "=" is intended: Print writes the first between name and value, and Describe puts
  // the second before an integer. Blue is 00FF0000 because red occupies the lowest byte.
  EXPECT_EQ(Print(RuleSlots(L, "p")), "color==00FF0000; margin-top=1px; ");
}

// Each declaration is filed under every selector of its rule: a list far
// longer than real sheets write keeps its first 256 selectors.
TEST(CssParser, AVeryLongSelectorListIsCutShort) {
  // The names run from p0 to p299, with a comma before each but the first. Those up to p255 are
  // expected to be kept.
  std::string sheet;
  std::vector<std::string> kept;
  for (int i = 0; i < 300; ++i) {
    sheet += (i ? ",p" : "p") + std::to_string(i);
    if (i < 256) kept.push_back("p" + std::to_string(i));
  }
  TStyleList L;
  // The h1 rule after the long list shows that the surplus selectors are read past and dropped, so
  // the block and the rule that follow are still found.
  ParseSheet(L, sheet + " {color:red} h1 {color:red}");
  kept.push_back("h1");
  // String order puts "p10" before "p2", so the names in counting order must be sorted before they
  // can match SortedKeys.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(SortedKeys(L), kept);
}

// Box values go round as top, right, bottom, left. A missing bottom repeats top, a missing left
// repeats right, and a fifth value is dropped. A border shorthand for one side also writes the
// shared border-style and border-color. A hex or rgb() colour has 02 in its top byte, a named one
// 00. Where a word has no slot left, the later one wins: "circle inside" stores "inside", and of
// three positions the last two remain.
TEST(CssParser, ShorthandsWithOneToFourValues) {
  struct Case {
    std::string declaration;
    TSlots slots;
  } cases[] = {
      {"margin: 1px",
       {{"margin-top", "1px"},
        {"margin-right", "1px"},
        {"margin-bottom", "1px"},
        {"margin-left", "1px"}}},
      {"margin: 1px 2px",
       {{"margin-top", "1px"},
        {"margin-right", "2px"},
        {"margin-bottom", "1px"},
        {"margin-left", "2px"}}},
      {"margin: 1px  2px 3px",
       {{"margin-top", "1px"},
        {"margin-right", "2px"},
        {"margin-bottom", "3px"},
        {"margin-left", "2px"}}},
      {"margin: 1px 2px 3px auto 5px",
       {{"margin-top", "1px"},
        {"margin-right", "2px"},
        {"margin-bottom", "3px"},
        {"margin-left", "auto"}}},
      {"padding: 0 1em",
       {{"padding-top", "0"},
        {"padding-right", "1em"},
        {"padding-bottom", "0"},
        {"padding-left", "1em"}}},
      {"border-width: thin medium thick 2px",
       {{"border-top-width", "thin"},
        {"border-right-width", "medium"},
        {"border-bottom-width", "thick"},
        {"border-left-width", "2px"}}},
      {"border-top: 1px solid red",
       {{"border-top-width", "1px"},
        {"border-top-style", "solid"},
        {"border-style", "solid"},
        {"border-color", "=000000FF"}}},
      {"border: 2px Dashed #00F",
       {{"border-top-width", "2px"},
        {"border-right-width", "2px"},
        {"border-bottom-width", "2px"},
        {"border-left-width", "2px"},
        {"border-style", "dashed"},
        {"border-top-style", "dashed"},
        {"border-right-style", "dashed"},
        {"border-bottom-style", "dashed"},
        {"border-left-style", "dashed"},
        {"border-color", "=02FF0000"}}},
      {"border-left: rgb(0, 128, 0) thick",
       {{"border-left-width", "thick"}, {"border-color", "=02008000"}}},
      {"border-right: double", {{"border-right-style", "double"}, {"border-style", "double"}}},
      // A bare hex number is no colour in a shorthand.
      {"border-bottom: 100", {{"border-bottom-width", "100"}}},
      {"font: italic bold 12px/14px 'Times New Roman'",
       {{"font-style", "italic"},
        {"font-weight", "bold"},
        {"font-size", "12px"},
        {"line-height", "14px"},
        {"font-family", "'times new roman'"}}},
      {"font: small-caps 10pt arial, sans-serif",
       {{"font-size", "10pt"}, {"font-family", "arial,sans-serif"}}},
      {"font: larger serif", {{"font-size", "larger"}, {"font-family", "serif"}}},
      {"font: normal", {{"font-weight", "normal"}}},
      {"background: #fff url(img.gif) no-repeat left top",
       {{"background-color", "=02FFFFFF"},
        {"background-image", "url(img.gif)"},
        {"background-repeat", "no-repeat"},
        {"background-position", "left top "}}},
      {"background: none", {{"background-image", "none"}}},
      {"background: rgb(0,0,255) repeat-x 10px 20px 30px",
       {{"background-color", "=02FF0000"},
        {"background-repeat", "repeat-x"},
        {"background-position", "20px 30px "}}},
      {"background: url(a.gif) center",
       {{"background-image", "url(a.gif)"}, {"background-position", "center "}}},
      {"list-style: square", {{"list-style-type", "square"}}},
      {"list-style: url(pics/dot.gif) circle inside",
       {{"list-style-image", "url(pics/dot.gif)"}, {"list-style-type", "inside"}}},
  };
  for (const Case& c : cases) {
    // Both sides are compared as text, so a failure shows the slots by name, and a slot too many
    // fails as surely as a missing one.
    EXPECT_EQ(Print(SlotsOfP("p { " + c.declaration + " }")), Print(c.slots)) << c.declaration;
  }
}

TEST(CssParser, CommentsInEveryPosition) {
  struct Case {
    std::string sheet;
    unsigned char end;
    std::vector<std::string> keys;
    std::string colorOfP;
  } cases[] = {
      {"/* a */ p { color: red }", StyleEndChar, {"p"}, "=000000FF"},
      {"p /* a */ { color: red }", StyleEndChar, {"p"}, "=000000FF"},
      {"p, /* a */ h1 { color: red }", StyleEndChar, {"h1", "p"}, "=000000FF"},
      {"p { /* a */ color: red }", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color /* a */ : red }", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color: /* a */ red }", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color: r/* a */ed }", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color: red /* a */ }", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color: red; /* a */ }/* b */h1{color:blue}", StyleEndChar, {"h1", "p"}, "=000000FF"},
      {"p { color: red /**/ }", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color: red /*** a **/ }", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color: red /* a * / still */ }", StyleEndChar, {"p"}, "=000000FF"},
      {"/* a *//* b */p{color:red}", StyleEndChar, {"p"}, "=000000FF"},
      // A "/" that opens no comment is an ordinary character.
      {"p { color: red; width: 1/2 }", StyleEndChar, {"p"}, "=000000FF"},
      // Unterminated: at the end of the text, or at "<", which ends the sheet.
      {"p { color: red } /* a", StyleEndChar, {"p"}, "=000000FF"},
      {"p { color: red } /* a < h1 { color: blue }", '<', {"p"}, "=000000FF"},
      {"p { color: blue /* a </style>", '<', {"p"}, "=00FF0000"},
      {"/* only a comment */", StyleEndChar, {}, ""},
      // The markers pages put around a sheet.
      {"<!--\r\np { color: red }\r\n-->", StyleEndChar, {"p"}, "=000000FF"},
  };
  for (const Case& c : cases) {
    TStyleList L;
    EXPECT_EQ(ParseSheet(L, c.sheet), c.end) << c.sheet;
    EXPECT_EQ(SortedKeys(L), c.keys) << c.sheet;
    // An empty colorOfP marks a sheet that has no rule p to look up. In the other cases a missing
    // colour reads as an empty string, which differs from the expected text and fails.
    if (!c.colorOfP.empty()) {
      EXPECT_EQ(RuleSlots(L, "p")["color"], c.colorOfP) << c.sheet;
    }
  }
}

// An at-rule leaves no key, and its declarations are not filed under a neighbouring rule. Without
// a block it ends at ";", as @import and @charset do, and with neither ";" nor a block it runs to
// the end of the text.
TEST(CssParser, AtRulesWithAndWithoutBlocks) {
  struct Case {
    std::string sheet;
    std::vector<std::string> keys;
  } cases[] = {
      {"@import url(x.css); p { color: red }", {"p"}},
      {"@charset \"utf-8\";p{color:red}", {"p"}},
      {"@font-face { font-family: x; src: url(x.ttf) } p { color: red }", {"p"}},
      {"@page { margin: 1in }", {}},
      {"@import url(x.css)", {}},
      {"p { color: red } @media print", {"p"}},
      // Braces inside are not counted: the first "}" ends the at-rule, and the
      // one after it is a stray brace whose empty selector takes the next block.
      {"@media print { h1 { color: blue } } h2 { color: red }", {""}},
  };
  for (const Case& c : cases) {
    TStyleList L;
    EXPECT_EQ(ParseSheet(L, c.sheet), StyleEndChar) << c.sheet;
    EXPECT_EQ(SortedKeys(L), c.keys) << c.sheet;
  }
}

// The "<!" of a page marker is passed over only ahead of the rules: in the case with two markers
// the second one ends the sheet, so h1 is not read. In the Ctrl-Z case the hex escape stops before
// "h", which is no hex digit, so "h1" stays ordinary text.
TEST(CssParser, WhereASheetEnds) {
  struct Case {
    std::string sheet;
    unsigned char first;
    unsigned char end;
    std::vector<std::string> keys;
  } cases[] = {
      // The caller's last character is the first one read.
      {"p { color: red } </style>rest", '>', '<', {"p"}},
      {"{ color: red }", 'p', StyleEndChar, {"p"}},
      {"", '\r', StyleEndChar, {}},
      // An empty sheet stops at the "<" of its end tag; "<!" is passed over.
      {"</style>text", '>', '<', {}},
      {" \r\n\t</style>text", '>', '<', {}},
      {"<!-- --></style>text", '>', '<', {}},
      {"<!-- p{color:red} --> <!-- h1{color:red} -->", '>', '<', {"p"}},
      // Any "<" ends the sheet, also one inside a value or a block.
      {"p { font-family: a<b } h1 {color:red}", ' ', '<', {"p"}},
      {"p { color: red } h1 <", ' ', '<', {"p"}},
      // Ctrl-Z ends the text wherever it stands.
      {"p { color: red }\x1Ah1 { color: red }", ' ', StyleEndChar, {"p"}},
  };
  for (const Case& c : cases) {
    TStyleList L;
    // The base is empty because these cases look only at the end character and the keys.
    EXPECT_EQ(ParseSheet(L, c.sheet, "", c.first), c.end) << c.sheet;
    EXPECT_EQ(SortedKeys(L), c.keys) << c.sheet;
  }
  // A value that "<" cuts short is stored as far as it was read, so "a<b" gives "a" though neither
  // ";" nor "}" was seen.
  TStyleList L;
  ParseSheet(L, "p { font-family: a<b }");
  EXPECT_EQ(RuleSlots(L, "p")["font-family"], "a");
}

// Quotes come off only when one pair encloses the whole value: "Arial" loses them, while a list
// that starts with a quoted family keeps them. A name that is not known, or a declaration without
// a colon, is skipped up to its ";", so "float: left" behind both is still stored. A bad text
// colour stores nothing, but a bad background colour stores an explicit value.
TEST(CssParser, ValuesAreLoweredAndUnquotedAndImportanceIsNotKnown) {
  struct Case {
    std::string declaration;
    TSlots slots;
  } cases[] = {
      {"COLOR: RED; Font-Family: \"Arial\"", {{"color", "=000000FF"}, {"font-family", "arial"}}},
      {"font-family: 'Times New Roman', Serif", {{"font-family", "'times new roman', serif"}}},
      {"text-align:center;;;text-decoration : underline",
       {{"text-align", "center"}, {"text-decoration", "underline"}}},
      // Not a colour with the marker in it: nothing is stored.
      {"color: red !important; margin-top: 1px !important", {{"margin-top", "1px !important"}}},
      {"colour: red; color red; float: left", {{"float", "left"}}},
      {"visibility: hidden; z-index: 3", {{"visibility", "=00000001"}, {"z-index", "3"}}},
      {"background-color: nonsense", {{"background-color", "=1FFFFFFF"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Print(SlotsOfP("p { " + c.declaration + " }")), Print(c.slots)) << c.declaration;
  }
}

TEST(CssParser, UrlValuesCountFromTheSheetsBase) {
  struct Case {
    std::string base;
    std::string declaration;
    std::string slot;
    std::string value;
  } cases[] = {
      {"", "background-image: url(Img.GIF)", "background-image", "url(img.gif)"},
      {"/book/css/", "background-image: url(Img.GIF)", "background-image",
       "url(/book/css/img.gif)"},
      {"/book/css/", "background-image: url('../Pics/A b.gif')", "background-image",
       "url(/book/css/..\\pics\\a b.gif)"},
      {"/book/css/", "background: #fff url(\"x.gif\") repeat-y", "background-image",
       "url(/book/css/x.gif)"},
      {"/book/css/", "list-style: url(dot.gif) disc", "list-style-image", "url(/book/css/dot.gif)"},
      {"/book/css/", "background-image: url()", "background-image", "url()"},
      // Drive and network paths are kept; the resolver refuses to open them.
      {"/book/css/", "background-image: url(C:/Windows/x.gif)", "background-image",
       "url(c:\\windows\\x.gif)"},
      {"/book/css/", "background-image: url(file:///c|/x.gif)", "background-image",
       "url(c:\\x.gif)"},
      {"/book/css/", "background-image: url(//server/share/x.gif)", "background-image",
       "url(\\\\server\\share\\x.gif)"},
      {"/book/css/", "background-image: url(\\\\server\\x.gif)", "background-image",
       "url(\\\\server\\x.gif)"},
      // A base that is a URL.
      {"http://host/css/", "background-image: url(a.gif)", "background-image",
       "url(http://host/css/a.gif)"},
      {"http://host/css/", "background-image: url(../a.gif)", "background-image",
       "url(http://host/a.gif)"},
      {"http://host/css/", "background-image: url(HTTP://Other/b.gif)", "background-image",
       "url(http://other/b.gif)"},
      {"http://host", "background: url(/x.gif)", "background-image", "url(http://host/x.gif)"},
  };
  for (const Case& c : cases) {
    // The copy is not const because operator[] inserts missing names. A slot that was not set then
    // reads as an empty string, which none of the expected values is.
    TSlots s = SlotsOfP("p { " + c.declaration + " }", c.base);
    EXPECT_EQ(s[c.slot], c.value) << c.base << " " << c.declaration;
  }
}

// Attributes differ from sheets in several results. "}" and "<" are ordinary characters, since no
// block or tag has to end here. A bad text colour is stored as 0 where a sheet stores nothing. A
// single quoted family loses its quotes in font-family but keeps them when it comes through the
// font shorthand.
TEST(CssParser, StyleAttributes) {
  struct Case {
    std::string text;
    TSlots slots;
  } cases[] = {
      {"COLOR: Red; Margin-Left: 10PX", {{"color", "=000000FF"}, {"margin-left", "10px"}}},
      {"color: #00f", {{"color", "=02FF0000"}}},
      {" ;; width:1px ; ; height : 2px;", {{"width", "1px"}, {"height", "2px"}}},
      {"font-family: 'Times New Roman'", {{"font-family", "times new roman"}}},
      {"font: bold 20pt \"Courier New\"",
       {{"font-weight", "bold"}, {"font-size", "20pt"}, {"font-family", "\"courier new\""}}},
      {"margin: 1px 2px",
       {{"margin-top", "1px"},
        {"margin-right", "2px"},
        {"margin-bottom", "1px"},
        {"margin-left", "2px"}}},
      // Kept as written: a STYLE attribute has no base.
      {"background: url(Pics/Back.gif)", {{"background-image", "url(pics/back.gif)"}}},
      // A bad colour is black here, and no background.
      {"color: nonsense; background-color: nonsense",
       {{"color", "=00000000"}, {"background-color", "=1FFFFFFF"}}},
      // The value runs to ";" or the end only.
      {"font-family: a}b<c; color: blue", {{"font-family", "a}b<c"}, {"color", "=00FF0000"}}},
      {"color: red /* a comment */", {{"color", "=000000FF"}}},
      {"", {}},
      {"color", {}},
  };
  for (const Case& c : cases) {
    // ParseInlineStyle adds to the record it is given, so each case needs a new one. Black is
    // reported as "=00000000" because a new record's colour slot does not hold the integer 0.
    TProperties P;
    ParseInlineStyle(c.text, P);
    EXPECT_EQ(Print(ChangedSlots(P)), Print(c.slots)) << c.text;
  }
}

// The limit counts the splits, so one word more than the limit can come back: with 3, "a b c d e"
// gives four words and "e" is lost. A "/" begins a new word and stays on it, which is how
// 12px/14px yields a size and a line height. Inside quotes or brackets it splits nothing, and a
// blank after a comma joins the parts.
TEST(CssParser, ValueWordsAndFunctionGroups) {
  struct WordCase {
    std::string value;
    int limit;
    std::vector<std::string> words;
  } words[] = {
      {"a  b   c", 6, {"a", "b", "c"}},
      {"a, b c", 6, {"a,b", "c"}},
      {"12px/14px 'a b' x", 6, {"12px", "/14px", "'a b'", "x"}},
      {"'a b'c d", 6, {"'a b'c", "d"}},
      {"\"open quote runs on", 6, {"\"open quote runs on"}},
      {"a b c d e", 3, {"a", "b", "c", "d"}},
      {"a b c/d", 2, {"a", "b", "c"}},
      {"/x y", 6, {"/x", "y"}},
      {"url(a/b.gif) 'x/y'", 6, {"url(a/b.gif)", "'x/y'"}},
      {"", 6, {}},
  };
  for (const WordCase& c : words) {
    EXPECT_EQ(css::SplitValueWords(c.value, c.limit), c.words) << c.value;
  }
  // The groups are cut out of Value itself, and the blanks around them stay, so three blanks
  // remain between "red" and "x". Value must be set again before each further call.
  std::string Value = "red url(a.gif) rgb(1,2,3) x";
  EXPECT_EQ(css::ExtractFunctionArgs(Value, 6),
            (std::vector<std::string>{"url(a.gif)", "rgb(1,2,3)"}));
  EXPECT_EQ(Value, "red   x");
  // An unclosed url( ends the search, even with an rgb( before it.
  Value = "rgb(1,2,3) url(b.gif";
  // Failure leaves the text whole: the closed rgb() group is neither returned nor removed, so a
  // caller sees either all the changes or none.
  EXPECT_EQ(css::ExtractFunctionArgs(Value, 6), std::vector<std::string>{});
  EXPECT_EQ(Value, "rgb(1,2,3) url(b.gif");
  Value = "url(a) url(b) url(c)";
  // This limit too lets one more through: 1 returns two groups, and the third is not returned.
  EXPECT_EQ(css::ExtractFunctionArgs(Value, 1), (std::vector<std::string>{"url(a)", "url(b)"}));
  // Only a matching pair is removed. A lone quote is both first and last character of its text, so
  // it must not be taken for a pair.
  EXPECT_EQ(css::StripQuotes("'a'"), "a");
  EXPECT_EQ(css::StripQuotes("'a\""), "'a\"");
  EXPECT_EQ(css::StripQuotes("'"), "'");
}

}  // namespace
