/*
 * Shows the results of a search, opens the one that is clicked and steps through them as the user
 * types. The visible list and the hidden path list share their indexes, so entries must be added
 * to both in the same order. A click passes the path to the main window and then has the search
 * text found in the page. Typing moves the list's selection, and Label5 keeps the text that was
 * last found, which decides how far the next change may move on.
 */
#include "app/search_form.h"

#include "app/form_parts.h"
#include "app/main_form.h"
#include "app/window_pictures.h"
#include "html/viewer/page_viewer.h"
#include "platform/window_drag.h"

TSearchForm* SearchForm = nullptr;

namespace {

TLabel* NewLabel(TWinControl* parent, int l, int t, int w, int h, TColor colour) {
  auto* label = new TLabel(parent);
  label->SetBounds(l, t, w, h);
  label->SetTransparent(true);
  label->SetFont(InterfaceFont(13, true, colour));
  return label;
}

}  // namespace

// A Files of 0 still prints the second number; only a negative value leaves that part out.
std::string SearchStatusText(const std::string& Text, int Hits, int Files) {
  // "Буквенный элемент "..." встречается: N из M обработанных"
  std::string s = "\xC1\xF3\xEA\xE2\xE5\xED\xED\xFB\xE9 \xFD\xEB\xE5\xEC\xE5\xED\xF2 \"" + Text +
                  "\" \xE2\xF1\xF2\xF0\xE5\xF7\xE0\xE5\xF2\xF1\xFF: " + std::to_string(Hits);
  if (Files >= 0)
    s += " \xE8\xE7 " + std::to_string(Files) + " \xEE\xE1\xF0\xE0\xE1\xEE\xF2\xE0\xED\xED\xFB\xF5";
  return s;
}

TSearchForm::TSearchForm(TForm* Owner) : TForm(Owner) {
  SetBorderStyle(bsNone);
  SetClientWidth(600);
  SetClientHeight(243);
  SetColor(kWindowCream);

  Panel1 = NewPanel(this, 1, 24, 598, 217);
  Panel2 = NewPanel(this, 1, 1, 598, 25);
  Panel2->SetCaption("\xCF\xEE\xE8\xF1\xEA");  // Поиск
  Panel2->SetFont(InterfaceFont(13, true, clYellow));
  Panel2->SetEnabled(false);

  Label1 = NewLabel(Panel1, 8, 8, 1, 1, clYellow);
  Label1->SetAutoSize(true);
  Label4 = NewLabel(Panel1, 24, 160, 561, 16, clSilver);
  // Drawn over Label4 and only as wide as its text, so that the rest of Label4 shows beside it.
  Label5 = NewLabel(Panel1, 24, 160, 561, 16, clRed);
  Label5->SetAutoSize(true);
  Label5->Hide();
  Edit1 = new TEdit(Panel1);
  Edit1->SetBounds(24, 184, 257, 24);
  Edit1->SetBorderStyle(bsNone);
  Edit1->SetParentColor(true);
  Edit1->SetFont(InterfaceFont(13, true, clYellow));
  BI_PlasmaButton1 = new TBI_PlasmaButton(Panel1);
  BI_PlasmaButton1->SetBounds(488, 184, 97, 25);
  BI_PlasmaButton1->SetCaption("\xC7\xE0\xEA\xF0\xFB\xF2\xFC");  // Закрыть
  BI_PlasmaButton1->SetFont(InterfaceFont(13, true, clBlack));

  // Both lists belong to the form and not to Panel1, so their positions count from the window's
  // corner. Label4, at 160 in a panel that starts at 24, lies at 184 there, just below this list's
  // lower edge at 177.
  ListBoxSearchResult = new TListBox(this);
  ListBoxSearchResult->SetBounds(16, 56, 569, 121);
  ListBoxSearchResult->SetBorderStyle(bsNone);
  ListBoxSearchResult->SetItemHeight(16);
  ListBoxSearchResult->SetFont(InterfaceFont(13, true, clWhite));
  ListBoxSearchPath = new TListBox(this);
  ListBoxSearchPath->SetBounds(0, 0, 10, 10);
  ListBoxSearchPath->Hide();

  BI_PlasmaButton1->OnClick = [this](TObject* Sender) { BI_PlasmaButton1Click(Sender); };
  ListBoxSearchResult->OnClick = [this](TObject* Sender) { ListBoxSearchResultClick(Sender); };
  Edit1->OnChange = [this](TObject* Sender) { Edit1Change(Sender); };
  // Every point of the window that no enabled control covers answers as its title bar: the
  // caption strip, disabled, is where it is dragged.
  platform::DragAnywhere(this);
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  DoCreate();
  // "Поиска в найденном"; Label4 shows it as it shows whatever is typed.
  Edit1->SetText("\xCF\xEE\xE8\xF1\xEA\xE0 \xE2 \xED\xE0\xE9\xE4\xE5\xED\xED\xEE\xEC");
}

void TSearchForm::FormCreate(TObject* Sender) {
  Panel1->SetColor(kBodyBrown);
  Panel2->SetColor(kStripBrown);
  SetColor(kWindowCream);
  ListBoxSearchResult->SetColor(kStripBrown);
}

void TSearchForm::FormShow(TObject* Sender) {
  if (MainForm == nullptr) return;
  SetBounds(MainForm->Left() + 14, MainForm->Top() + 36, Width(), Height());
}

void TSearchForm::BI_PlasmaButton1Click(TObject* Sender) {
  Close();
}

void TSearchForm::ListBoxSearchResultClick(TObject* Sender) {
  const int index = ListBoxSearchResult->ItemIndex();
  if (index < 0 || index >= ListBoxSearchPath->Count() || MainForm == nullptr) return;
  const std::string path = ListBoxSearchPath->Items()->Strings(index);
  // The result names a bookmark added next.
  MainForm->CurrentTitle = ListBoxSearchResult->Items()->Strings(index);
  // Without a page there is nothing to search in.
  if (!MainForm->ShowHTML(path)) return;
  // The text sought is the main window's search text, not what Edit1 holds.
  const std::string text = MainForm->EditSearch->Text();
  if (FindInPageCall) {
    FindInPageCall(text, false);
  } else if (MainForm->PageViewer1) {
    MainForm->PageViewer1->FindInPage(text, false);
  }
}

// The caption is more than display: Edit1Change compares its length with the typed text. An empty
// text hides the label.
void TSearchForm::SetFoundText(const std::string& Text) {
  Label5->SetCaption(Text);
  Label5->SetVisible(!Text.empty());
}

// Each change moves the selection on to another "+" entry, even when the entry now chosen would
// match as well. The comparison is by bytes and respects case.
void TSearchForm::Edit1Change(TObject* Sender) {
  const std::string& text = Edit1->Text();
  Label4->SetCaption(text);
  if (text.empty()) SetFoundText("");
  TStrings* results = ListBoxSearchResult->Items();
  const int count = results->Count();
  if (count == 0) return;
  // The bound ends the search when no entry matches, since the inner loop wraps round and would go
  // on finding "+" entries.
  for (int step = 0; step <= count; ++step) {
    // The next entry that begins with "+" after the chosen one, from the last back to the
    // first; with none chosen, the first.
    const int from = ListBoxSearchResult->ItemIndex();
    int next = -1;
    for (int k = 1; k <= count && next < 0; ++k) {
      // With 3 entries and entry 1 chosen, k gives 2, 0 and 1: the chosen entry comes last, so a
      // lone "+" entry is found again.
      const int i = from < 0 ? k - 1 : (from + k) % count;
      if (results->Strings(i).rfind('+', 0) == 0) next = i;
    }
    if (next < 0) return;
    ListBoxSearchResult->SetItemIndex(next);
    if (!text.empty() && results->Strings(next).find(text) != std::string::npos) {
      SetFoundText(text);
      return;
    }
    // Text longer than the last find tries one entry per change: after "ab" was found, "abc" stops
    // at the first entry without it, and Label5 still marks "ab". Text of the same length or
    // shorter goes on to further entries.
    if (Label4->Caption().size() > Label5->Caption().size()) return;
  }
}
