// The reader's character and token layers on small fixtures.
#include "html/reader/html_tokens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "html/core/html_symbols.h"
#include "html/reader/html_chars.h"
#include "platform/string_list.h"

namespace {

// A copy of what the tokenizer holds for the current token, so a test can keep tokens after the
// next one has been read.
struct Token {
  THtmlSymbol Sym;
  std::string Text;
};

using TIncludeHandler =
    std::function<void(const std::string& Command, TStringList* Params, const char*&, int&)>;

// Runs the token layer over a text, as a parse does, with the events a test gives it.
class TokenReader : public THtmlTokenizer {
 public:
  explicit TokenReader(const std::string& text, bool preformatted = false, bool noWrap = false)
      : FText(text) {
    // Reads from the member and not from the argument, since tests pass literals whose temporary
    // string is gone once the constructor returns.
    BeginTokenReading(FText, bmFile);
    Preformatted = preformatted;
    NoWrapMode = noWrap;
    // Loads the first character, so it must come after the text and both modes are set and before
    // a token is asked for.
    NextChar();
  }
  Token Next() {
    NextToken();
    return {CurSymbol, CurToken.Text};
  }
  // The attributes belong to the tag read last, so call this after Next() has returned that tag.
  // The index is not checked here; tests check the count first where it could differ.
  const TAttribute* Attr(int i) const { return TagAttributes->Items(i); }
  TIncludeHandler OnInclude;
  std::function<void(const std::string& Name, int Pos)> OnIdAttribute;
  std::vector<Token> All() {
    std::vector<Token> out;
    // The limit ends the loop if the tokenizer ever stops moving forward, so a mistake there shows
    // up as a failed test and not as a hang. The end token itself is not added.
    for (int guard = 0; guard < 100000; ++guard) {
      Token t = Next();
      if (t.Sym == symEof) break;
      out.push_back(t);
    }
    return out;
  }
  // The text of all text tokens, joined.
  std::string Text() {
    // Tags and single control characters are left out, so a test sees only what would be shown as
    // text.
    std::string s;
    for (const Token& t : All())
      if (t.Sym == symText) s += t.Text;
    return s;
  }

 protected:
  // As long as this says no, a directive is skipped like any other comment, and IncludeRequest can
  // call OnInclude without checking it.
  bool HandlesIncludes() const override { return bool(OnInclude); }
  void IncludeRequest(const std::string& Command, TStringList* Params, const char*& Buffer,
                      int& Size) override {
    OnInclude(Command, Params, Buffer, Size);
  }
  void IdAttributeRead(const std::string& Name, int Pos) override {
    if (OnIdAttribute) OnIdAttribute(Name, Pos);
  }

 private:
  std::string FText;
};

TEST(HtmlChars, LineEndsFoldToOneCarriageReturn) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a\r\nb", "a\rb"}, {"a\n\rb", "a\rb"},     {"a\rb", "a\rb"},
      {"a\nb", "a\rb"},   {"a\r\n\nb", "a\r\rb"}, {"a\tb", "a b"},
  };
  // Read as preformatted, because otherwise line ends turn into spaces and could not be counted. A
  // pair in either order is one line end, so "\r\n\n" gives two: the pair and the single feed.
  for (const Case& c : cases) EXPECT_EQ(TokenReader(c.in, true).Text(), c.out) << c.in;
}

TEST(HtmlChars, CommentsAndDeclarationsDisappear) {
  // White space may stand between the closing dashes and the bracket. A single dash, or two dashes
  // with something else behind them, does not close a comment. "<!-x->" has just one dash at the
  // start, so it is a declaration and ends at the first bracket.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a<!-- x -->b", "ab"},
      {"a<!-- x -- \r >b", "ab"},
      {"a<!-- x - y -- z -->b", "ab"},
      {"one<!DOCTYPE html>two", "onetwo"},
      {"a<!-x->b", "ab"},
      {"a<b title='<!-- c -->x'>", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(TokenReader(c.in).Text(), c.out) << c.in;
}

TEST(HtmlChars, OpenCommentAtTheEndRaises) {
  // In the last text Ctrl-Z comes before the closing dashes. It ends the input, so the comment
  // counts as open although "-->" follows.
  for (const char* in : {"a<!-- never closed", "ab<!", "a<!DOCTYPE", "a<!-- x \x1A -->b"}) {
    TokenReader r(in);
    // A plain try block and not EXPECT_THROW, because the message is checked as well.
    try {
      r.All();
      ADD_FAILURE() << in;
    } catch (const EParseError& e) {
      EXPECT_STREQ(e.what(), "Open Comment at End of HTML File");
    }
  }
}

TEST(HtmlChars, TextBeforeAnOpenCommentArrivesBeforeTheError) {
  TokenReader r("kept words<!-- never closed");
  // The words before the comment must come out as a normal token, and the error only on the call
  // after it. The reader depends on this order to keep the text of a page that breaks off.
  Token t = r.Next();
  EXPECT_EQ(t.Sym, symText);
  EXPECT_EQ(t.Text, "kept words");
  EXPECT_THROW(r.Next(), EParseError);
}

TEST(HtmlChars, CtrlZEndsTheTextAndOtherControlsAreSingleTokens) {
  // The explicit length carries the text past its zero byte, which has to come out as a token of
  // its own and not end the input. Nothing after Ctrl-Z is read.
  TokenReader r(std::string("a\0b\x1A rest", 10));
  std::vector<Token> t = r.All();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].Text, "a");
  EXPECT_EQ(t[1].Sym, symOtherChar);
  EXPECT_EQ(t[1].Text, std::string(1, '\0'));
  EXPECT_EQ(t[2].Text, "b");
}

TEST(HtmlChars, IncludeDirectiveCallsTheEventAndReadsItsText) {
  // Static, because the event only hands over a pointer and the tokenizer reads the characters
  // after the event has returned.
  static const char kIncluded[] = "IN<b>";
  std::string command;
  std::vector<std::string> params;
  {
    TokenReader r("x<!--#include file=\"a.htm\" -->y");
    r.OnInclude = [&](const std::string& cmd, TStringList* p, const char*& buf, int& size) {
      command = cmd;
      for (int i = 0; i < p->Count(); ++i) params.push_back(p->Strings(i));
      buf = kIncluded;
      // The length of "IN<b>" without its closing zero.
      size = 5;
    };
    std::vector<Token> t = r.All();
    EXPECT_EQ(command, "include");
    ASSERT_EQ(params.size(), 1u);
    // The parameter's name is put in capitals, while its value keeps its case and its quotes.
    EXPECT_EQ(params[0], "FILE=\"a.htm\"");
    ASSERT_EQ(t.size(), 3u);
    // The included text continues the token that was open before the directive, so "x" and "IN"
    // arrive as one. Its "<b>" is then read as a real tag, and "y" follows from the outer text.
    EXPECT_EQ(t[0].Text, "xIN");
    EXPECT_EQ(t[1].Sym, symB);
    EXPECT_EQ(t[2].Text, "y");
  }
  // Without an event the directive is a plain comment.
  EXPECT_EQ(TokenReader("x<!--#include file=\"a.htm\" -->y").Text(), "xy");
}

TEST(HtmlChars, IncludeDirectiveOpenAtTheEndRaises) {
  TokenReader r("x<!--#include file=\"a.htm");
  // An empty handler is enough: it makes the tokenizer treat the text as a directive, whose open
  // end must raise the same kind of error as an open comment.
  r.OnInclude = [](const std::string&, TStringList*, const char*&, int&) {};
  EXPECT_THROW(r.All(), EParseError);
}

TEST(HtmlTokens, CharacterReferences) {
  // A reference that cannot be resolved stays as typed, ampersand included. Names are
  // case-sensitive, so "&AMP;" stays, and the closing semicolon may be missing. Numbers wrap at
  // 65536: 70000 becomes 4464, which has no windows-1251 character and gives "?". What a reference
  // produces is text, so "&lt;b&gt;" never becomes a tag.
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"&amp;", "&"},
      {"&amp", "&"},
      {"&AMP;", "&AMP;"},
      {"&Agrave;", "\xC0"},
      {"&agrave;", "\xE0"},
      {"&nbsp;", "\xA0"},
      {"&yuml;", "\xFF"},
      {"&trade;", "\x99"},
      {"&hellip;", "..."},
      {"&#65;", "A"},
      {"&#65", "A"},
      {"&#9;", " "},
      {"&#10;", "\n"},
      {"&#13;", "&#13;"},
      {"&#0;", "&#0;"},
      {"&#123456;", "&#123456;"},
      {"&#8212;", "\x97"},       // em dash in windows-1251
      {"&#1046;", "\xC6"},       // Cyrillic capital Zhe
      {"&#65537;", "&#65537;"},  // wraps to a control character
      {"&#70000;", "?"},         // no such character in windows-1251
      {"&#;", "&#;"},
      {"&abcdefg;", "&abcdefg;"},
      {"& b", "& b"},
      {"&lt;b&gt;", "<b>"},
  };
  for (const Case& c : cases) EXPECT_EQ(TokenReader(c.in).Text(), c.out) << c.in;
}

TEST(HtmlTokens, ReferencePositionsPointAtTheAmpersand) {
  TokenReader r("ab&hellip;c");
  r.Next();  // "ab"
  Token t = r.Next();
  EXPECT_EQ(t.Text, "...");
  // One position for each character produced. The reference starts at 2 and is eight characters
  // long, but its three dots simply count up from the ampersand: 2, 3, 4.
  ASSERT_EQ(r.CurToken.Positions.size(), 3u);
  EXPECT_EQ(r.CurToken.Positions[0], 2);
  EXPECT_EQ(r.CurToken.Positions[1], 3);
  EXPECT_EQ(r.CurToken.Positions[2], 4);
}

TEST(HtmlTokens, Tags) {
  // The level comes from the digit after H, which a space may separate, and is 0 for other tags.
  // "<H7>" is still a heading but has no valid level, so it also gives 0. Tags without a symbol,
  // such as "</li>", and a space after the slash give the unknown tag.
  struct Case {
    const char* in;
    THtmlSymbol sym;
    int level;
  } cases[] = {
      {"<TABLE>", symTable, 0},
      {"<table>", symTable, 0},
      {"</Td>", symEndTD, 0},
      {"<H1>", symH, 1},
      {"<h 2>", symH, 2},
      {"</h3>", symEndH, 3},
      {"<H7>", symH, 0},
      {"<li>", symLI, 0},
      {"</li>", symUnknownTag, 0},
      {"</ b>", symUnknownTag, 0},
      {"<blink>", symUnknownTag, 0},
      {"<link>", symLink, 0},
      {"<style>", symStyle, 0},
      {"<selected>", symSelected, 0},
  };
  for (const Case& c : cases) {
    TokenReader r(c.in);
    Token t = r.Next();
    EXPECT_EQ(t.Sym, c.sym) << c.in;
    EXPECT_EQ(r.HeadingLevel, c.level) << c.in;
  }
  // A "<" that begins no tag is text; the character after it stays.
  std::vector<Token> t = TokenReader("a < b").All();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].Sym, symText);
  EXPECT_EQ(t[1].Text, "<");
  EXPECT_EQ(t[2].Text, " b");
  // A very long name is cut and unknown; the next tag still reads.
  std::vector<Token> u = TokenReader("<" + std::string(400, 'b') + "><p>").All();
  ASSERT_EQ(u.size(), 2u);
  EXPECT_EQ(u[0].Sym, symUnknownTag);
  EXPECT_EQ(u[1].Sym, symP);
}

TEST(HtmlTokens, StyleStartTagLeavesItsClosingBracket) {
  TokenReader r("<style type=\"text/css\">p{}");
  EXPECT_EQ(r.Next().Sym, symStyle);
  // The bracket of a STYLE tag stays the current character, so whatever reads the sheet next
  // starts on it. Other tags step past theirs, as the "x" below shows.
  EXPECT_EQ(r.CurChar, '>');
  TokenReader r2("<b>x");
  r2.Next();
  EXPECT_EQ(r2.CurChar, 'x');
}

TEST(HtmlTokens, AttributeValues) {
  // BORDER without a usable number counts as 1, but an empty quoted value gives 0. Other
  // attributes fall back to 0. Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4,
  // and large values stop at MaxAttributeNumber in both directions. A percent sign is accepted
  // once, even after a space.
  struct Case {
    const char* in;
    THtmlSymbol sym;
    int value;
    // Quoted values have their references resolved and line breaks removed; unquoted ones keep
    // "&amp;" as typed. An unquoted value that starts like a number is put in capitals, so 100px
    // becomes "100PX", while a quoted "1e30" keeps its case.
    std::string text;
  } cases[] = {
      {"<table border>", symBorder, 1, ""},
      {"<table border=\"\">", symBorder, 0, ""},
      {"<table border=abc>", symBorder, 1, "abc"},
      {"<td width=50%>", symWidth, 50, "50%"},
      {"<td width=\"50%\">", symWidth, 50, "50%"},
      {"<td width=50 %>", symWidth, 50, "50%"},
      {"<font size=+2>", symSize, 2, "+2"},
      {"<font size=-1>", symSize, -1, "-1"},
      {"<img width=100px>", symWidth, 0, "100PX"},
      {"<img width=' 12 '>", symWidth, 12, " 12 "},
      {"<img width=\"2.5\">", symWidth, 2, "2.5"},
      {"<img width=\"3.5\">", symWidth, 4, "3.5"},
      {"<img width=1e30>", symWidth, MaxAttributeNumber, "1E30"},
      {"<img width=-99999999999>", symWidth, -MaxAttributeNumber, "-99999999999"},
      {"<img width=\"1e-400\">", symWidth, 0, "1e-400"},
      {"<img width=\"inf\">", symWidth, 0, "inf"},
      {"<img width=\"5%%\">", symWidth, 0, "5%%"},
      {"<p align=Center>", symAlign, 0, "Center"},
      {"<p ALIGN = \"Right\" >", symAlign, 0, "Right"},
      {"<a href=\"a&amp;b\">", symHref, 0, "a&b"},
      {"<a href=\"a\r\nb\">", symHref, 0, "ab"},
      {"<a title='it\"s'>", symOtherAttribute, 0, "it\"s"},
      {"<meta http-equiv=refresh>", symHttpEquiv, 0, "refresh"},
      {"<input value=x>", symValue, 0, "x"},
      {"<a href=..\\Pics\\A.HTM>", symHref, 0, "..\\Pics\\A.HTM"},
      {"<a href=a&amp;b.htm>", symHref, 0, "a&amp;b.htm"},
      {"<a href=page.htm/>", symHref, 0, "page.htm/"},
      {"<a href = \"x y\" >", symHref, 0, "x y"},
      {"<a title='&lt;x&gt;'>", symOtherAttribute, 0, "<x>"},
      {"<body bgcolor=#FFcc00>", symBgColor, 0, "#FFcc00"},
      {"<img width=+>", symWidth, 0, "+"},
      {"<img width=-2147483648>", symWidth, -MaxAttributeNumber, "-2147483648"},
      {"<img width=\"1e30\">", symWidth, MaxAttributeNumber, "1e30"},
  };
  for (const Case& c : cases) {
    TokenReader r(c.in);
    r.Next();
    ASSERT_EQ(r.TagAttributes->Count(), 1) << c.in;
    EXPECT_EQ(r.Attr(0)->Symbol, c.sym) << c.in;
    EXPECT_EQ(r.Attr(0)->IntValue, c.value) << c.in;
    EXPECT_EQ(r.Attr(0)->Value, c.text) << c.in;
  }
}

TEST(HtmlTokens, AttributesInSourceOrderAndIdsRegistered) {
  std::vector<std::pair<std::string, int>> ids;
  // The broken name takes ALIGN down with it, so only three attributes remain. The tokenizer must
  // still find the end of the tag and go on with the text behind it.
  TokenReader r("<div id=Top class=\"x y\" data-1=2 align=left>text");
  r.OnIdAttribute = [&](const std::string& name, int pos) { ids.emplace_back(name, pos); };
  EXPECT_EQ(r.Next().Sym, symDiv);
  // The digit ends the name "DATA-" and the attributes with it.
  ASSERT_EQ(r.TagAttributes->Count(), 3);
  EXPECT_EQ(r.Attr(0)->Symbol, symID);
  EXPECT_EQ(r.Attr(1)->Symbol, symClass);
  EXPECT_EQ(r.Attr(1)->Value, "x y");
  EXPECT_EQ(r.Attr(2)->Symbol, symOtherAttribute);
  // Only ID raises the event; CLASS has a value too but names no place in the page.
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].first, "Top");
  EXPECT_EQ(r.Next().Text, "text");
}

TEST(HtmlTokens, UnterminatedQuoteEndsAtTheEndOfTheFile) {
  TokenReader r("<a href=\"never closed <b>bold</b>");
  EXPECT_EQ(r.Next().Sym, symA);
  // The open quote takes in everything up to the end, tags included, and raises no error, unlike
  // an open comment.
  EXPECT_EQ(r.Attr(0)->Value, "never closed <b>bold</b>");
  EXPECT_EQ(r.Next().Sym, symEof);
  // A file cut inside a tag.
  TokenReader t("text<table width=");
  EXPECT_EQ(t.Next().Text, "text");
  // The cut tag is still delivered, and the end of the text follows as a normal token.
  EXPECT_EQ(t.Next().Sym, symTable);
  EXPECT_EQ(t.Next().Sym, symEof);
}

TEST(HtmlTokens, TextRuns) {
  // One text token holds at most 100 characters, so 250 arrive as 100, 100 and 50.
  std::vector<Token> t = TokenReader(std::string(250, 'x')).All();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].Text.size(), 100u);
  EXPECT_EQ(t[1].Text.size(), 100u);
  EXPECT_EQ(t[2].Text.size(), 50u);
  EXPECT_EQ(TokenReader("two   words\r\n end").Text(), "two words end");
  // In no-wrap mode a run of spaces also folds to one character, but to \x05 and not to a space.
  // Preformatted text, below, keeps all three.
  EXPECT_EQ(TokenReader("two   words", false, true).Text(), "two\x05words");
  EXPECT_EQ(TokenReader("two   words", true).Text(), "two   words");
}

}  // namespace
