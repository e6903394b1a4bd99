// The main window's bookmarks: the panel and the manager, the 17 buttons of the bottom bar,
// and the bookmarks file, which is rewritten whole after every change and at close, so that
// no crash or kill loses a bookmark made before it.

#include "app/bookmarks_file.h"
#include "app/main_form.h"
#include "html/viewer/page_viewer.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"

namespace {

// "Закладок может быть не больше 17: удалите одну, чтобы добавить новую."
const char* const kTooManyMarks =
    "\xC7\xE0\xEA\xEB\xE0\xE4\xEE\xEA \xEC\xEE\xE6\xE5\xF2 \xE1\xFB\xF2\xFC \xED\xE5 "
    "\xE1\xEE\xEB\xFC\xF8\xE5 17: \xF3\xE4\xE0\xEB\xE8\xF2\xE5 \xEE\xE4\xED\xF3, \xF7\xF2\xEE"
    "\xE1\xFB \xE4\xEE\xE1\xE0\xE2\xE8\xF2\xFC \xED\xEE\xE2\xF3\xFE.";

// "Закладки не записаны: файл <name> недоступен для записи."
std::string NotWrittenMessage(const std::string& file) {
  return "\xC7\xE0\xEA\xEB\xE0\xE4\xEA\xE8 \xED\xE5 \xE7\xE0\xEF\xE8\xF1\xE0\xED\xFB: "
         "\xF4\xE0\xE9\xEB " +
         file + " \xED\xE5\xE4\xEE\xF1\xF2\xF3\xEF\xE5\xED \xE4\xEB\xFF \xE7\xE0\xEF\xE8\xF1\xE8.";
}

// "Файл закладок <name> не читается: закладки из него не показаны, и он не будет перезаписан."
std::string UnreadableMessage(const std::string& file) {
  return "\xD4\xE0\xE9\xEB \xE7\xE0\xEA\xEB\xE0\xE4\xEE\xEA " + file +
         " \xED\xE5 \xF7\xE8\xF2\xE0\xE5\xF2\xF1\xFF: \xE7\xE0\xEA\xEB\xE0\xE4\xEA\xE8 \xE8\xE7 "
         "\xED\xE5\xE3\xEE \xED\xE5 \xEF\xEE\xEA\xE0\xE7\xE0\xED\xFB, \xE8 \xEE\xED \xED\xE5 "
         "\xE1\xF3\xE4\xE5\xF2 \xEF\xE5\xF0\xE5\xE7\xE0\xEF\xE8\xF1\xE0\xED.";
}

}  // namespace

void TMainForm::WireBookMarkEvents() {
  for (int n = 1; n <= kBookMarkButtons; ++n) {
    TButtonLayer* b = ButtonBookMark[n - 1];
    b->OnClick = [this, n](TObject*) { ButtonBookMarkClick(n); };
    b->OnMouseEnter = [this, n](TObject*) { ButtonBookMarkMouseEnter(n); };
    b->OnMouseLeave = [this, n](TObject*) { ButtonBookMarkMouseLeave(n); };
  }
  ButtonLayer10->OnClick = [this](TObject* Sender) { ButtonLayer10Click(Sender); };
  ButtonLayer11->OnClick = [this](TObject* Sender) { ButtonLayer11Click(Sender); };
  ButtonLayer4->OnClick = [this](TObject* Sender) { ButtonLayer4Click(Sender); };
  FlatButton1->OnClick = [this](TObject* Sender) { FlatButton1Click(Sender); };
  FlatButton2->OnClick = [this](TObject* Sender) { FlatButton2Click(Sender); };
  DesignListBox4->OnClick = [this](TObject* Sender) { DesignListBox4Click(Sender); };
}

void TMainForm::ReadBookMarks() {
  DesignListBox4->Items()->Clear();
  ListBox5->Items()->Clear();
  ListBox6->Items()->Clear();
  LoadedMarkCount = 0;
  OwnedMarkKeys = 0;
  if (!MarksIni->Readable()) {
    ShowMessage(UnreadableMessage(MarksIni->FileName()));
    return;
  }
  for (const TBookMark& mark : ReadBookMarkKeys(*MarksIni, BookName)) {
    DesignListBox4->Items()->Add(mark.Name);
    ListBox5->Items()->Add(mark.Position);
    ListBox6->Items()->Add(mark.Path);
  }
  LoadedMarkCount = DesignListBox4->Count();
  OwnedMarkKeys = LoadedMarkCount;
}

void TMainForm::ShowBookMarkButtons() {
  // Every button follows its bookmark, so that after a deletion none stands for a bookmark
  // that moved and none stays hidden for one that has a name now.
  TStrings* names = DesignListBox4->Items();
  for (int k = 0; k < kBookMarkButtons; ++k) {
    const bool exists = k < names->Count();
    ButtonBookMark[k]->SetHint(exists ? names->Strings(k) : std::string());
    ButtonBookMark[k]->SetVisible(exists && !names->Strings(k).empty());
  }
}

bool TMainForm::WriteBookMarks() {
  if (!MarksIni) return false;
  // Read afresh, so that what others wrote to the file in the meantime stays.
  auto ini = std::make_unique<TMemIniFile>(MarksIni->FileName());
  std::vector<TBookMark> marks;
  for (int k = 0; k < DesignListBox4->Count(); ++k) {
    marks.push_back({DesignListBox4->Items()->Strings(k), ListBox5->Items()->Strings(k),
                     ListBox6->Items()->Strings(k)});
  }
  const int owned = int(marks.size());
  PutBookMarkKeys(*ini, BookName, marks, OwnedMarkKeys);
  if (!ini->UpdateFile()) {
    ShowMessage(NotWrittenMessage(ini->FileName()));
    return false;
  }
  OwnedMarkKeys = owned;
  MarksIni = std::move(ini);
  return true;
}

void TMainForm::AddBookMark() {
  if (CurrentTitle.empty()) return;
  if (DesignListBox4->Count() >= kMaxBookMarks) {
    ShowMessage(kTooManyMarks);
    return;
  }
  const int y = PageViewer1 ? PageViewer1->ScrollY() : 0;
  const std::string page = PageViewer1 ? PageViewer1->PageFileName() : std::string();
  DesignListBox4->Items()->Add(BookMarkName(CurrentTitle));
  ListBox5->Items()->Add(std::to_string(y));
  ListBox6->Items()->Add(BookMarkPathOf(page, DataFolder()));
  ShowBookMarkButtons();
  // The next bookmark needs a new choice of title.
  CurrentTitle.clear();
  WriteBookMarks();
}

void TMainForm::DeleteBookMark(int Index) {
  if (Index < 0 || Index >= DesignListBox4->Count() || Index >= ListBox5->Count() ||
      Index >= ListBox6->Count())
    return;
  ListBox5->Items()->Delete(Index);
  ListBox6->Items()->Delete(Index);
  DesignListBox4->Items()->Delete(Index);
  ShowBookMarkButtons();
  WriteBookMarks();
}

void TMainForm::GoToBookMark(int Index) {
  if (Index < 0 || Index >= ListBox5->Count() || Index >= ListBox6->Count()) return;
  const std::string path = ListBox6->Items()->Strings(Index);
  const std::string page = PageFileOfBookMark(DataFolder(), path);
  if (page.empty()) {
    ShowMessage("Can't locate file: " + DataFolder() + path);
    return;
  }
  if (!ShowHTML(page)) return;
  const std::string position = ListBox5->Items()->Strings(Index);
  int y = 0;
  if (!BookMarkPositionValue(position, y)) {
    ShowMessage("'" + position + "' is not a valid integer value");
    return;
  }
  if (PageViewer1) PageViewer1->ScrollToY(y);
}

void TMainForm::ButtonBookMarkClick(int Number) {
  GoToBookMark(Number - 1);
}

void TMainForm::ButtonBookMarkMouseEnter(int Number) {
  Label4->SetCaption(ButtonBookMark[Number - 1]->Hint());
}

void TMainForm::ButtonBookMarkMouseLeave(int Number) {
  Label4->SetCaption("");
}

void TMainForm::ButtonLayer10Click(TObject* Sender) {
  AddBookMark();
}

void TMainForm::FlatButton1Click(TObject* Sender) {
  AddBookMark();
}

void TMainForm::FlatButton2Click(TObject* Sender) {
  DeleteBookMark(DesignListBox4->ItemIndex());
}

void TMainForm::DesignListBox4Click(TObject* Sender) {
  GoToBookMark(DesignListBox4->ItemIndex());
  CurrentTitle.clear();
}

void TMainForm::ButtonLayer4Click(TObject* Sender) {
  MouseSound("Click");
  if (MarksPanel->Visible()) {
    MarksPanel->Hide();
    PanelMarkSet->Hide();
  } else {
    MarksPanel->Show();
  }
}

void TMainForm::ButtonLayer11Click(TObject* Sender) {
  PanelMarkSet->SetVisible(!PanelMarkSet->Visible());
}
