// Forms read from pages: each control's kind, size and first value, SELECT
// options, TEXTAREA content, reset and submission; client-side image maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "html/core/url_target.h"
#include "html/document/form_controls.h"
#include "html/document/image_maps.h"
#include "html/document/section_list.h"
#include "html/document/section_walk.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"
#include "html/style/colors.h"
#include "platform/bitmap.h"
#include "platform/button_controls.h"
#include "platform/canvas.h"
#include "platform/std_controls.h"
#include "platform/string_list.h"

namespace {

// What one call of the document's submit handler received, copied so that it can be checked after
// the handler has returned.
struct TSubmission {
  std::string Action, Target, EncType, Method;
  std::vector<std::string> Results;
};

// A page read from HTML text and laid out, which records each submission instead of sending it.
// The submit handler holds a pointer to this object, so a FormPage must not be moved once it is
// built.
class FormPage {
 public:
  explicit FormPage(const std::string& html) : Doc(std::make_unique<TSectionList>()) {
    Doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue,
                     clWhite, false, true, DEFAULT_CHARSET, 5, 10);
    Doc->SubmitRequest = [this](TObject*, const std::string& action, const std::string& target,
                                const std::string& encType, const std::string& method,
                                TStringList* results) {
      // The handler owns the list it is given. The unique_ptr frees it on return, after the
      // strings have been copied out.
      std::unique_ptr<TStringList> owned(results);
      TSubmission s{action, target, encType, method, {}};
      for (int i = 0; i < owned->Count(); ++i) s.Results.push_back(owned->Strings(i));
      Submitted.push_back(s);
    };
    THtmlReader reader;
    reader.ParseHtmlFromBuffer(Doc.get(), html.data(), static_cast<int>(html.size()));
    int maxWidth = 0, curs = 0;
    // Layout runs in the constructor, so positions such as YValue are set before a test reads
    // them. The width and cursor it gives back are not used.
    Doc->ComputeLayout(platform::ScreenCanvas(), 0, 600, 400, maxWidth, curs);
  }

  TFormControlObj* Control(int i) const { return Doc->Controls->Items(i); }
  // A control of another class is reported as a failure and comes back as null. The function
  // returns a value, so it cannot stop the test itself; callers that might go on with null need
  // their own ASSERT.
  template <class T>
  T* As(int i) const {
    auto* c = dynamic_cast<T*>(Control(i));
    EXPECT_NE(c, nullptr) << "control " << i;
    return c;
  }
  ThtmlForm* Form(int i) const { return Doc->Forms->Items(i); }
  // The results of submitting form i now.
  std::vector<std::string> Submit(int i = 0, const std::string& extra = "") {
    Submitted.clear();
    Form(i)->CollectAndSubmit(extra);
    return Submitted.empty() ? std::vector<std::string>{"<none>"} : Submitted.back().Results;
  }

  std::unique_ptr<TSectionList> Doc;
  std::vector<TSubmission> Submitted;
};

// Expected sizes are counted in letters of the control's own font, so they hold whatever font the
// platform supplies.
int LetterWidth(const TFormControlObj* c) {
  return c->ControlFont.TextWidth("A");
}
int LetterHeight(const TFormControlObj* c) {
  return c->ControlFont.Metrics().tmHeight;
}

using Strings = std::vector<std::string>;

TEST(FormContent, EachControlKindWithItsSizeAndFirstValue) {
  // SIZE is read up to the first character that is not a digit, so "30,1" and "30 wide" both give
  // 30, while abc and 0 fall back to 20. ROWS and COLS of 0 or less fall back to 5 and 30. A
  // WidthA of -1 marks controls whose size is not checked.
  struct Case {
    std::string Html;
    TFormControlKind Kind;
    // Expected size in letters of the control's font: width = Aw * WidthA + WidthPlus.
    int WidthA, WidthPlus, HeightA, HeightPlus;
    Strings Pairs;  // what it submits untouched
  } cases[] = {
      {"<input name=q value=abc>", fcEdit, 20, 5, 0, 20, {"q=abc"}},
      {"<input name=q size=\"30,1\">", fcEdit, 30, 5, 0, 20, {"q="}},
      {"<input name=q size=\"30 wide\">", fcEdit, 30, 5, 0, 20, {"q="}},
      {"<input name=q size=abc>", fcEdit, 20, 5, 0, 20, {"q="}},
      {"<input name=q size=0>", fcEdit, 20, 5, 0, 20, {"q="}},
      // SIZE is held to 1000 letters.
      {"<input name=q size=99999999>", fcEdit, MaxControlChars, 5, 0, 20, {"q="}},
      {"<input type=password name=p value=s3>", fcEdit, 20, 5, 0, 20, {"p=s3"}},
      {"<input type=bogus name=b>", fcEdit, 20, 5, 0, 20, {"b="}},
      {"<input type=checkbox name=c>", fcCheckBox, 0, 13, 0, 13, {}},
      {"<input type=checkbox name=c checked>", fcCheckBox, 0, 13, 0, 13, {"c=on"}},
      {"<input type=radio name=r value=1 checked>", fcRadioButton, 0, 13, 0, 14, {"r=1"}},
      {"<input type=hidden name=h value=\"a&amp;b c\">", fcHidden, -1, 0, 0, 0, {"h=a&b c"}},
      {"<textarea name=t></textarea>", fcTextArea, 30, 7, 5, 7, {"t="}},
      {"<textarea name=t rows=2 cols=10>x</textarea>", fcTextArea, 10, 7, 2, 7, {"t=x"}},
      {"<textarea name=t rows=0 cols=-3>x</textarea>", fcTextArea, 30, 7, 5, 7, {"t=x"}},
      {"<textarea name=t rows=99999 cols=99999>x</textarea>", fcTextArea, MaxControlChars, 7,
       MaxControlRows, 7, {"t=x"}},
      {"<select name=s size=3><option>ab<option>c</select>", fcListBox, 3, 17, 3, 2,
       {"s=ab", ""}},
      // Without SIZE a list shows its options, at most 8.
      {"<select name=s multiple><option>1<option>2<option>3<option>4<option>5<option>6"
       "<option>7<option>8<option>9<option>10<option>11<option>12</select>",
       fcListBox, 3, 17, 8, 2, {"", "", "", "", "", "", "", "", "", "", "", ""}},
      {"<select name=s multiple><option>only</select>", fcListBox, 4, 17, 1, 2, {""}},
      {"<select name=s><option value=v1>one<option selected>two</select>", fcCombo, -1, 0, 0, 0,
       {"", "s=two"}},
  };
  for (const Case& c : cases) {
    FormPage page(c.Html);
    // The checks below reach for control 0, so a page that does not hold exactly one control ends
    // the test.
    ASSERT_EQ(page.Doc->Controls->Count(), 1) << c.Html;
    TFormControlObj* control = page.Control(0);
    EXPECT_EQ(control->Kind, c.Kind) << c.Html;
    if (c.WidthA >= 0) {
      // For SIZE=30 this is 30 letter widths plus 5. HeightA is 0 for an edit, which leaves a
      // fixed height of 20.
      EXPECT_EQ(control->HostedWidth, LetterWidth(control) * c.WidthA + c.WidthPlus) << c.Html;
      EXPECT_EQ(control->HostedHeight, LetterHeight(control) * c.HeightA + c.HeightPlus)
          << c.Html;
    }
    Strings pairs;
    std::string text;
    // The index runs until SubmissionPair returns false. A list answers true for every option and
    // gives an empty text for those not chosen, hence the "" entries; an unchecked check box has
    // no pair at all.
    for (int i = 0; control->SubmissionPair(i, text); ++i) pairs.push_back(text);
    EXPECT_EQ(pairs, c.Pairs) << c.Html;
  }
}

TEST(FormContent, ButtonsTakeTheirCaptionAndStyleSizes) {
  FormPage page(
      "<input type=submit><input type=reset value=Clear><input type=button>"
      "<input type=submit style=\"width:90px;height:40px\">"
      "<input name=q style=\"width:5px;height:3px;margin-left:7px;margin-right:2px\">"
      "<textarea style=\"width:300px;height:50px\"></textarea>");
  // The buttons are numbered in page order. Without VALUE a submit button is captioned "Submit"
  // and a plain one has the value "Button"; the reset button shows its own VALUE instead.
  auto* submit = page.As<TButtonFormControlObj>(0);
  auto* reset = page.As<TButtonFormControlObj>(1);
  auto* plain = page.As<TButtonFormControlObj>(2);
  EXPECT_EQ(submit->ButtonKind, bkSubmit);
  EXPECT_EQ(submit->Button()->Caption(), "Submit");
  EXPECT_EQ(reset->ButtonKind, bkReset);
  EXPECT_EQ(reset->Button()->Caption(), "Clear");
  EXPECT_EQ(plain->ButtonKind, bkPlain);
  EXPECT_EQ(plain->Value, "Button");
  // With no style a button is as wide as its caption plus 20 and as high as a letter plus 8. The
  // fourth button shows that a style's width and height replace both.
  EXPECT_EQ(submit->HostedWidth, submit->ControlFont.TextWidth("Submit") + 20);
  EXPECT_EQ(submit->HostedHeight, LetterHeight(submit) + 8);
  EXPECT_EQ(page.Control(3)->HostedWidth, 90);
  EXPECT_EQ(page.Control(3)->HostedHeight, 40);
  // Widths below 10 are no width; an edit keeps at least its first height.
  TFormControlObj* edit = page.Control(4);
  EXPECT_EQ(edit->HostedWidth, LetterWidth(edit) * 20 + 5);
  EXPECT_EQ(edit->HostedHeight, 20);
  EXPECT_EQ(edit->LeftSpace, 7);
  EXPECT_EQ(edit->RightSpace, 2);
  // The text area's style gives its client area; the frame comes around it.
  EXPECT_EQ(page.Control(5)->HostedWidth, 302);
  EXPECT_EQ(page.Control(5)->HostedHeight, 52);
}

TEST(FormContent, SelectOptions) {
  // Texts and Values run in parallel, one entry per option kept. The cases show that blanks around
  // a text are trimmed, that text after a closed OPTION is ignored, that the first option is
  // current when none is SELECTED, and that the last SELECTED one wins when there are several.
  struct Case {
    std::string Html;
    Strings Texts, Values;
    std::string Current;  // the chosen entry's text
  } cases[] = {
      // An OPTION without text is not added; its VALUE goes with it.
      {"<select name=s><option value=x><option>Two</select>", {"Two"}, {""}, "Two"},
      {"<select name=s><option>  a  </option> junk <option value=b>B</select>",
       {"a", "B"},
       {"", "b"},
       "a"},
      {"<select name=s><option>a<option selected>b<option selected>c<option>d</select>",
       {"a", "b", "c", "d"},
       {"", "", "", ""},
       "c"},
      {"<select name=s><option>&lt;x&gt; &amp; y<option>z</select>", {"<x> & y", "z"}, {"", ""},
       "<x> & y"},
      {"<select name=s></select>", {}, {}, ""},
      // The text runs to the end of the page when SELECT is not closed.
      {"<select name=s><option>last", {"last"}, {""}, "last"},
  };
  for (const Case& c : cases) {
    FormPage page(c.Html);
    auto* list = page.As<TListBoxFormControlObj>(0);
    ASSERT_NE(list, nullptr);
    Strings texts, values;
    for (const TOptionObj& o : list->Options) {
      texts.push_back(o.Text);
      values.push_back(o.Value);
    }
    EXPECT_EQ(texts, c.Texts) << c.Html;
    EXPECT_EQ(values, c.Values) << c.Html;
    // A SELECT without SIZE or MULTIPLE becomes a combo box. Its class derives from the list box
    // control, so the same object gives both the options read from the page and the combo shown.
    auto* combo = dynamic_cast<TComboFormControlObj*>(list);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Combo()->Text(), c.Current) << c.Html;
    // The control on screen must hold as many entries as were kept, so an option without text may
    // not leave an empty line there.
    EXPECT_EQ(combo->Combo()->Items()->Count(), int(c.Texts.size()));
  }
  // Texts and values of 300 characters are kept to 255.
  const std::string long300(300, 'w');
  FormPage page("<select name=s><option value=" + long300 + ">" + long300 + "</select>");
  auto* list = page.As<TListBoxFormControlObj>(0);
  ASSERT_EQ(list->Options.size(), 1u);
  EXPECT_EQ(list->Options[0].Text, std::string(255, 'w'));
  EXPECT_EQ(list->Options[0].Value, std::string(255, 'w'));
  // The longest length is that of the shortened text, 255, not the 300 characters of the page.
  EXPECT_EQ(list->LongestOption, 255);
}

TEST(FormContent, TextAreaContentKeepsMarkupAsText) {
  // Inside the text area tags are plain text, but entities are decoded and comments dropped. Only
  // the area's own end tag closes it, in either case and with a blank before the bracket;
  // </textarea2> is content. Leading blanks and empty lines are kept.
  struct Case {
    std::string Html;
    Strings Lines;
  } cases[] = {
      {"<textarea>one\ntwo</textarea>", {"one", "two"}},
      {"<textarea>a <b>bold</b> &amp; &lt;i&gt;</textarea>", {"a <b>bold</b> & <i>"}},
      {"<textarea>x</TEXTAREA >after", {"x"}},
      {"<textarea>  kept  blanks\n\nthird</textarea>", {"  kept  blanks", "", "third"}},
      {"<textarea>a<!-- gone -->b</textarea>", {"ab"}},
      {"<textarea></textarea2>still</textarea>", {"</textarea2>still"}},
      {"<textarea>runs to the end", {"runs to the end"}},
  };
  for (const Case& c : cases) {
    FormPage page(c.Html);
    auto* area = page.As<TTextAreaFormControlObj>(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->InitialLines, c.Lines) << c.Html;
    // InitialLines is what was read from the page and what a reset goes back to; the memo's lines
    // are what the user sees. Both must match from the start.
    Strings shown;
    for (int i = 0; i < area->Memo()->Lines()->Count(); ++i)
      shown.push_back(area->Memo()->Lines()->Strings(i));
    EXPECT_EQ(shown, c.Lines) << c.Html;
  }
  // What follows the text area is read as the page again.
  FormPage page("<textarea>x</textarea><b>after</b>");
  // The search goes through the page's text sections, so it succeeds only if "after" became
  // ordinary text and was not swallowed by the text area.
  bool found = false;
  for (TSection* s : TextSections(page.Doc.get()))
    if (s->TextBuffer.find("after") != std::string::npos) found = true;
  EXPECT_TRUE(found);
}

TEST(FormContent, SubmissionPairsInPageOrder) {
  // Options and boxes that are not chosen send nothing, so the multiple list gives s=1 and s=3
  // without a gap. The lines of a text area are joined by CR LF, or by nothing with WRAP=SOFT.
  // Method is "Get" by default, and POSTED is cut to its first four letters.
  struct Case {
    std::string Html;
    Strings Results;
    std::string Method = "Get";
  } cases[] = {
      // Outside any FORM a text input submits through a form of its own.
      {"<input name=q value=cats>", {"q=cats"}},
      {"<form method=POSTED action=find.htm><input name=q value=x></form>", {"q=x"}, "POST"},
      {"<form><input type=checkbox name=a><input type=checkbox name=b checked></form>",
       {"b=on"}},
      {"<form><select name=s><option>one<option>two</select></form>", {"s=one"}},
      {"<form><select name=s multiple><option value=1 selected>one<option>two"
       "<option value=3 selected>three</select></form>",
       {"s=1", "s=3"}},
      {"<form><input type=hidden name=h value=\"a=b&amp;c d\"><input type=submit></form>",
       {"h=a=b&c d"}},  // no escaping
      {"<form><textarea name=t>l1\nl2</textarea></form>", {"t=l1\r\nl2"}},
      {"<form><textarea name=t wrap=SOFT>l1\nl2</textarea></form>", {"t=l1l2"}},
      {"<form><input type=radio name=r value=1><input type=radio name=r value=2 checked></form>",
       {"r=2"}},
      {"<form><input type=image name=map src=a.gif></form>", {}},
  };
  for (const Case& c : cases) {
    FormPage page(c.Html);
    // One form is expected in each case, also for the input that stands outside any FORM.
    ASSERT_EQ(page.Doc->Forms->Count(), 1) << c.Html;
    EXPECT_EQ(page.Submit(), c.Results) << c.Html;
    EXPECT_EQ(page.Submitted.back().Method, c.Method) << c.Html;
  }
}

TEST(FormContent, FormAttributesAndSeparateForms) {
  // The first form has no end tag, so the second FORM tag has to end it; otherwise y=2 would be
  // sent along with x=1. The last input follows a closed form and therefore gets a third one.
  FormPage page(
      "<form action=a.htm target=main enctype=text/plain method=post><input name=x value=1>"
      "<form action=b.htm><input name=y value=2></form><input name=z value=3>");
  ASSERT_EQ(page.Doc->Forms->Count(), 3);
  page.Submit(0);
  EXPECT_EQ(page.Submitted.back().Action, "a.htm");
  EXPECT_EQ(page.Submitted.back().Target, "main");
  EXPECT_EQ(page.Submitted.back().EncType, "text/plain");
  // The method keeps the case it has in the page, so code that compares it must allow for "post"
  // as well as "POST".
  EXPECT_EQ(page.Submitted.back().Method, "post");
  EXPECT_EQ(page.Submitted.back().Results, Strings{"x=1"});
  EXPECT_EQ(page.Submit(1), Strings{"y=2"});
  // After the forms a control makes a form without attributes.
  EXPECT_EQ(page.Submit(2), Strings{"z=3"});
  EXPECT_EQ(page.Submitted.back().Action, "");
}

TEST(FormContent, ButtonsEnterAndImageClicksSubmit) {
  // The controls are numbered in page order: edit 0, image 1, named button 2, plain button 3 and
  // text area 4.
  FormPage page(
      "<form action=s.htm><input name=q value=cats><input type=image name=map src=m.gif>"
      "<input type=submit name=go value=Search><input type=submit value=Plain>"
      "<textarea name=t>x</textarea></form>");
  auto* edit = page.As<TEditFormControlObj>(0);
  auto* image = page.As<TImageFormControlObj>(1);
  auto* named = page.As<TButtonFormControlObj>(2);
  auto* plain = page.As<TButtonFormControlObj>(3);
  auto* area = page.As<TTextAreaFormControlObj>(4);

  // The pressed button's pair comes last, after t=x, although the button stands before the text
  // area. The other button adds nothing, and neither does the pressed one if it has no name.
  named->ButtonPressed();
  EXPECT_EQ(page.Submitted.back().Results, (Strings{"q=cats", "t=x", "go=Search"}));
  plain->ButtonPressed();
  EXPECT_EQ(page.Submitted.back().Results, (Strings{"q=cats", "t=x"}));

  // Enter in a text input submits; Enter in the text area does not (it breaks
  // the line at the caret, which a page's text puts at the start).
  page.Submitted.clear();
  // The list was emptied just before, so any entry found after this key press would come from the
  // text area.
  uint16_t key = VK_RETURN;
  area->Memo()->KeyDown(key, {});
  EXPECT_TRUE(page.Submitted.empty());
  // The key is set anew, so the second press does not depend on what the first control did with
  // the variable.
  key = VK_RETURN;
  edit->Edit()->KeyDown(key, {});
  ASSERT_EQ(page.Submitted.size(), 1u);
  // The Enter typed into the text area put a line break before x, which is why its value is now
  // "\r\nx" here and in the results below.
  EXPECT_EQ(page.Submitted.back().Results, (Strings{"q=cats", "t=\r\nx"}));

  // An image click submits its point at its own place, once.
  image->HitX = 10;
  image->HitY = 20;
  image->ImageButtonClick();
  // The click's point stands between q and t, where the image is on the page, unlike a button's
  // pair, which goes to the end. The submission after it has no point, so the click must be
  // forgotten once it is sent.
  EXPECT_EQ(page.Submitted.back().Results,
            (Strings{"q=cats", "map.x=10", "map.y=20", "t=\r\nx"}));
  EXPECT_EQ(page.Submit(), (Strings{"q=cats", "t=\r\nx"}));

  FormPage unnamed("<input type=image src=m.gif>");
  auto* button = unnamed.As<TImageFormControlObj>(0);
  button->HitX = 3;
  button->HitY = 4;
  button->ImageButtonClick();
  // Without a name the point is sent as plain x and y, with no prefix or dot.
  EXPECT_EQ(unnamed.Submitted.back().Results, (Strings{"x=3", "y=4"}));
}

TEST(FormContent, ResetRestoresEveryValueFromThePage) {
  FormPage page(
      "<form><input name=q value=start><input type=checkbox name=c checked>"
      "<input type=radio name=r value=1 checked><input type=radio name=r value=2>"
      "<select name=s><option>a<option selected>b</select>"
      "<select name=m multiple><option selected>x<option>y</select>"
      "<textarea name=t>one\ntwo</textarea><input type=reset></form>");
  // The untouched results are kept as the reference for the comparison after the reset. They hold
  // the state of every control except the reset button, which sends nothing.
  const Strings initial = page.Submit();
  EXPECT_EQ(initial, (Strings{"q=start", "c=on", "r=1", "s=b", "m=x", "t=one\r\ntwo"}));

  page.As<TEditFormControlObj>(0)->Edit()->SetText("typed");
  page.As<TCheckBoxFormControlObj>(1)->CheckBox()->SetChecked(false);
  // Clicking the second radio button must clear the first, since both are named r. If it did not,
  // the results below would hold r=1 as well as r=2.
  page.As<TRadioButtonFormControlObj>(3)->Radio->Click();
  page.As<TComboFormControlObj>(4)->Combo()->SetItemIndex(0);
  TListBox* multi = page.As<TListBoxFormControlObj>(5)->ListBox();
  // In a multiple list choosing one entry leaves the others as they are, so x has to be cleared
  // and y set separately.
  multi->SetSelected(0, false);
  multi->SetSelected(1, true);
  page.As<TTextAreaFormControlObj>(6)->Memo()->Lines()->Clear();
  // The unchecked box is missing from the results, whereas the emptied text area still sends its
  // name with an empty value.
  EXPECT_EQ(page.Submit(), (Strings{"q=typed", "r=2", "s=a", "m=y", "t="}));

  // Emptied so that a submission made by the reset button would show. The Submit() after it then
  // reads the restored values back.
  page.Submitted.clear();
  page.As<TButtonFormControlObj>(7)->ButtonPressed();  // reset submits nothing
  EXPECT_TRUE(page.Submitted.empty());
  EXPECT_EQ(page.Submit(), initial);
}

TEST(FormContent, RadioGroupsIgnoreCaseAndStayInTheirForm) {
  FormPage page(
      "<form><input type=radio name=a value=1 checked><input type=radio name=A value=2>"
      "<input type=radio name=b value=3 checked><input type=radio value=4 checked></form>"
      "<form><input type=radio name=a value=5 checked></form>");
  // Button 1 is named A and button 0 is named a. Clicking button 1 clears button 0 only if group
  // names are compared without regard to case.
  page.As<TRadioButtonFormControlObj>(1)->Radio->Click();
  auto checked = [&](int i) { return page.As<TRadioButtonFormControlObj>(i)->Checked(); };
  EXPECT_FALSE(checked(0));
  EXPECT_TRUE(checked(1));
  EXPECT_TRUE(checked(2));  // another name
  EXPECT_TRUE(checked(3));  // no name: no group
  EXPECT_TRUE(checked(4));  // another form
  // A radio button without a name leaves the others alone.
  page.As<TRadioButtonFormControlObj>(3)->Radio->Click();
  EXPECT_TRUE(checked(1));
}

TEST(FormContent, ControlIdsAreNamedPositions) {
  FormPage page("<p>x</p><input id=Search name=q>");
  int index = -1;
  // The ID is written Search and looked up as search. The entry's object is the control itself, so
  // the position found is wherever layout has placed that control.
  ASSERT_TRUE(page.Doc->Names->Find("search", index));
  EXPECT_EQ(page.Doc->Names->Objects(index), page.Control(0));
}

TEST(FormContent, ImageMapsAreReadFromMapElements) {
  FormPage page(
      "<area href=outside.htm coords=0,0,99,99>"
      "<map name=Nav> text <area href=a.htm coords=0,0,9,9 target=main> more"
      "<area shape=circle coords=50,50,10 href=c.htm><area nohref coords=0,0,99,99></map>"
      "<map name=broken><area href=x.htm coords=0,0,9,9><b><i><u><area href=y.htm></map>"
      "<map><area href=n.htm coords=0,0,5,5></map>");
  ASSERT_EQ(page.Doc->ImageMaps->Count(), 2);
  TMapItem* nav = page.Doc->ImageMaps->Items(0);
  // The map's name is stored in capitals, so a lookup has to use capitals too.
  EXPECT_EQ(nav->MapName, "NAV");
  // The AREA outside MAP is not part of any map.
  EXPECT_EQ(nav->Areas.size(), 3u);
  // The areas overlap and the first one that fits decides: (0, 0) and (50, 50) also lie in the
  // NOHREF area from 0 to 99, but areas listed before it answer first. The right and bottom edges
  // belong to an area, so (9, 9) still hits a.htm.
  struct Case {
    int X, Y;
    std::string Url, Target;
  } cases[] = {
      {0, 0, "a.htm", "main"}, {9, 9, "a.htm", "main"}, {50, 50, "c.htm", ""},
      {10, 10, "", ""},  // the NOHREF area
      {200, 200, "", ""},
  };
  for (const Case& c : cases) {
    TUrlTarget* target = nullptr;
    const bool found = nav->AreaAt(c.X, c.Y, target);
    // AreaAt hands over a new target that the caller must free. When nothing is found the pointer
    // is expected to be of no use, so it is read only if found is true.
    std::unique_ptr<TUrlTarget> owned(target);
    EXPECT_EQ(found, !c.Url.empty()) << c.X << "," << c.Y;
    if (found) {
      EXPECT_EQ(owned->Url, c.Url);
      EXPECT_EQ(owned->Target, c.Target);
    }
  }
  // A map without a name is kept under an empty one.
  EXPECT_EQ(page.Doc->ImageMaps->Items(1)->MapName, "");
  // The tokens after the dropped map are read as the page again.
  bool after = false;
  for (TSection* s : TextSections(page.Doc.get()))
    if (s->TextBuffer.find("text") != std::string::npos) after = true;
  EXPECT_FALSE(after);  // text inside a map is passed over
}

}  // namespace

namespace {

// The three channels are added up, so black gives 0 and counts as dark, while yellow gives 510 and
// white 765. Neither the yellow ground nor a white control face is taken for ink.
bool Dark(TColor p) {
  return GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
}

// Dark pixels in the rectangle of a canvas.
int DarkIn(TBitmap& shot, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (Dark(shot.Canvas()->Pixels(x, y))) ++n;
  return n;
}

TEST(FormContent, PrintedControlsShowTheirValues) {
  FormPage page(
      "<input type=checkbox checked><input type=checkbox><input name=q value=WWWW>"
      "<input type=password value=WWWW><input type=radio checked><input type=radio>"
      "<textarea rows=2>first\nsecond\nthird</textarea>");
  TBitmap shot;
  shot.SetSize(400, 60);
  // The whole bitmap is painted yellow before each control, so ink left by the previous one is not
  // counted. Each control is printed with its top left corner at (10, 10), which is where the
  // numbers below start.
  auto printed = [&](int i) {
    shot.Canvas()->Brush()->Color = clYellow;
    shot.Canvas()->FillRect(TRect{0, 0, 400, 60});
    page.Control(i)->PaintForPrint(shot.Canvas(), 10, 10);
    return page.Control(i);
  };
  // A check box prints its mark only when checked, inside its frame.
  TFormControlObj* box = printed(0);
  // The box is 13 wide, so this looks at columns 12 to 20 and leaves two pixels on each side for
  // the frame. The unchecked box is searched over the same columns and must have no dark pixel
  // there.
  EXPECT_GT(DarkIn(shot, 12, 12, 10 + box->HostedWidth - 2, 10 + box->HostedHeight - 2), 2);
  EXPECT_EQ(shot.Canvas()->Pixels(7, 15), clYellow);  // nothing outside it
  printed(1);
  EXPECT_EQ(DarkIn(shot, 12, 12, 21, 21), 0);
  // An edit prints its text from X + 4; a password one star per character, which is
  // narrower than the letters here.
  TFormControlObj* edit = printed(2);
  const int textInk = DarkIn(shot, 14, 10, 10 + edit->HostedWidth - 8, 10 + edit->HostedHeight);
  EXPECT_GT(textInk, 10);
  // Nothing may be printed to the right of the edit's own width, on any row of the bitmap.
  EXPECT_EQ(DarkIn(shot, 10 + edit->HostedWidth, 0, 400, 60), 0);
  printed(3);
  const int starInk = DarkIn(shot, 14, 10, 10 + edit->HostedWidth - 8, 10 + edit->HostedHeight);
  EXPECT_GT(starInk, 0);
  // Both inputs hold WWWW and have the same default width, so the smaller count must come from the
  // narrower stars. Equal counts would mean that the password was printed in clear.
  EXPECT_LT(starInk, textInk);
  // A radio button prints its dot only when checked.
  printed(4);
  // The middle of the radio button is a square of 4 × 4 pixels, columns and rows 15 to 18; more
  // than half of its 16 pixels must be dark when checked.
  EXPECT_GT(DarkIn(shot, 15, 15, 19, 19), 8);
  printed(5);
  EXPECT_EQ(DarkIn(shot, 15, 15, 19, 19), 0);
  // A text area prints as many lines as its rows.
  TFormControlObj* area = printed(6);
  const int letter = area->ControlFont.Metrics().tmHeight;
  // The text starts 4 pixels below the control's top at 10, so the first line fills the rows from
  // 14 for one letter height, and the second line the same height after it.
  EXPECT_GT(DarkIn(shot, 14, 14, 100, 14 + letter), 0);
  EXPECT_GT(DarkIn(shot, 14, 14 + letter, 100, 14 + 2 * letter), 0);
  EXPECT_EQ(DarkIn(shot, 14, 14 + 2 * letter, 100, std::min(60, 10 + area->HostedHeight - 8)), 0);
}

}  // namespace

namespace {

TEST(FormContent, ControlsAndMapsInsidePreformattedText) {
  // Line breaks count in preformatted text, so the controls are placed among them. In the options
  // they must be trimmed away, giving s=two, while in the text area they separate lines and the
  // leading blanks stay.
  FormPage page(
      "<pre><form action=p.htm>Name: <input name=q value=v> after\n"
      "<select name=s><option>one\n<option selected>two\n</select> chosen\n"
      "<textarea name=t>  a <b>\n  b</textarea> end\n"
      "<map name=m><area href=a.htm coords=0,0,9,9></map>kept</form></pre>");
  ASSERT_EQ(page.Doc->Controls->Count(), 3);
  EXPECT_EQ(page.Control(0)->Kind, fcEdit);
  auto* list = page.As<TComboFormControlObj>(1);
  ASSERT_EQ(list->Options.size(), 2u);
  EXPECT_EQ(list->Options[1].Text, "two");
  auto* area = page.As<TTextAreaFormControlObj>(2);
  EXPECT_EQ(area->InitialLines, (Strings{"  a <b>", "  b"}));
  EXPECT_EQ(page.Submit(), (Strings{"q=v", "s=two", "t=  a <b>\r\n  b"}));
  EXPECT_EQ(page.Submitted.back().Action, "p.htm");
  ASSERT_EQ(page.Doc->ImageMaps->Count(), 1);
  // The text around the controls and after the map stays on its lines.
  std::string text;
  // The bar between sections keeps a search from matching text that is split over two of them.
  for (TSection* s : TextSections(page.Doc.get())) text += s->TextBuffer + "|";
  EXPECT_NE(text.find(" after"), std::string::npos) << text;
  EXPECT_NE(text.find(" chosen"), std::string::npos) << text;
  EXPECT_NE(text.find(" end"), std::string::npos) << text;
  // The word follows the map directly, so finding it shows that reading went on in the same
  // preformatted text after the map was closed.
  EXPECT_NE(text.find("kept"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST(FormContent, ControlsInTableCells) {
  FormPage page(
      "<form><table><tr><td>Name <input name=a value=1></td>"
      "<td><select name=s><option>x<option selected>y</select></td></tr>"
      "<tr><td colspan=2><textarea name=t>z</textarea></td></tr></table></form>");
  ASSERT_EQ(page.Doc->Controls->Count(), 3);
  // The form is opened outside the table, yet it must collect the controls of all three cells, in
  // page order.
  EXPECT_EQ(page.Submit(), (Strings{"a=1", "s=y", "t=z"}));
  // Laid out in their cells: the second row's text area stands below the first row.
  EXPECT_GT(page.Control(2)->YValue, page.Control(0)->YValue);
  // An edit in a cell keeps its default width of 20 letters plus 5; the cell does not shrink it.
  EXPECT_EQ(page.Control(0)->HostedWidth, LetterWidth(page.Control(0)) * 20 + 5);
}

}  // namespace
