// The main window's books, contents and page display. The process's working folder is never
// changed: every path is built from AppDir and BookDir.

#include "app/book_contents.h"
#include "app/book_list.h"
#include "app/main_form.h"
#include "app/paging_bar.h"
#include "html/viewer/page_viewer.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/files.h"

namespace {

// ListBoxContent serves two roles, told apart by AnchorMode: the list of books, or the contents of
// the open book, whose page files stand at the same indexes in ListBox3. A click on a book fills
// both lists through MakeTreeParsing, and a click on an entry or a paging button sets PageIndex
// and then opens that page. Page opening goes through ShowPage, which also refreshes the title,
// hints and paging panel from PageIndex, so PageIndex has to be set first. ButtonLayer1Click leads
// back to the books.
void HoverSelect(TListBox* list, int X, int Y) {
  list->SetItemIndex(list->ItemAtPos(Point(X, Y), true));
}

}  // namespace

// DesignListBox4, ListBoxMedia and ListBoxIndex get only their hover handlers here; their clicks
// are wired with the bookmarks, the media and the index.
void TMainForm::WireBookEvents() {
  ListBoxContent->OnClick = [this](TObject* Sender) { ListBoxContentClick(Sender); };
  ListBoxContent->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    ListBoxContentMouseMove(Sender, Shift, X, Y);
  };
  DesignListBox4->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    DesignListBox4MouseMove(Sender, Shift, X, Y);
  };
  ListBoxMedia->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    ListBoxMediaMouseMove(Sender, Shift, X, Y);
  };
  ListBoxIndex->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    ListBoxIndexMouseMove(Sender, Shift, X, Y);
  };
  ButtonLayer15->OnClick = [this](TObject* Sender) { ButtonLayer15Click(Sender); };
  ButtonLayer14->OnClick = [this](TObject* Sender) { ButtonLayer14Click(Sender); };
  ButtonLayer1->OnClick = [this](TObject* Sender) { ButtonLayer1Click(Sender); };
}

// Appends without clearing, so a caller that refills the list empties it first, as
// ButtonLayer1Click does.
void TMainForm::ReadMainContent() {
  TStrings* items = ListBoxContent->Items();
  items->BeginUpdate();
  for (const std::string& book : ListBooks(DataFolder())) items->Add(book);
  items->EndUpdate();
}

void TMainForm::ListBoxContentClick(TObject* Sender) {
  const int index = ListBoxContent->ItemIndex();
  if (index < 0 || index >= ListBoxContent->Count()) return;
  MouseSound("Click");
  const std::string entry = ListBoxContent->Items()->Strings(index);

  if (!AnchorMode) {
    // A folder without a first page is no book to open: say so and stay with the books.
    const std::string bookDir = DataFolder() + "/" + entry;
    // Tested before any state changes, so a refused folder leaves AnchorMode, BookDir and the list
    // as they were.
    const std::string firstPage = bookDir + "/index1.htm";
    if (!IsRegularFile(firstPage)) {
      ShowMessage("Can't locate file: " + firstPage);
      return;
    }
    ListBoxContent->SetSorted(false);
    CurrentTitle = entry;
    Label3->SetCaption(entry);
    BookDir = bookDir;
    ListBoxContent->Items()->Clear();
    MakeTreeParsing();
  } else {
    ListBoxContent->SetSorted(false);
    CurrentTitle = entry;
    Label3->SetCaption(entry);
    // The contents may be longer than the file list; such an entry changes the title but opens no
    // page.
    if (index >= ListBox3->Count()) return;
    PageIndex = index;
    // A click can jump to any entry, so both buttons are worked out anew, not just the one a
    // single step would affect.
    ButtonLayer14->SetEnabled(PreviousPageEnabled(PageIndex));
    ButtonLayer15->SetEnabled(NextPageEnabled(PageIndex, ListBox3->Count()));
    ShowHTML(BookDir + "/" + ListBox3->Items()->Strings(PageIndex), entry);
  }
  // A book without anchors shows its first page.
  if (ListBoxContent->Count() == 0) ShowHTML(platform::ResolvePath(BookDir + "/index1.htm"));
}

void TMainForm::MakeTreeParsing() {
  ListBox3->Items()->Clear();
  // Sorting would move the names away from their files: name k must stay beside file k in
  // ListBox3.
  ListBoxContent->SetSorted(false);
  TStrings* names = ListBoxContent->Items();
  TStrings* files = ListBox3->Items();
  names->BeginUpdate();
  for (TContentEntry& e : BuildBookContents(BookDir, ProperCaseOn)) {
    names->Add(e.Name);
    files->Add(e.PageFile);
  }
  // From here a click means a contents entry, even when the book yielded none.
  AnchorMode = true;
  names->EndUpdate();
}

bool TMainForm::ShowHTML(const std::string& Path) {
  // The lambda uses PageViewer1 unchecked because ShowPage calls it only when the viewer exists.
  return ShowPage([&] { PageViewer1->OpenPage(Path); });
}

bool TMainForm::ShowHTML(const std::string& Path, const std::string& Anchor) {
  return ShowPage([&] { PageViewer1->OpenPage(Path, Anchor); });
}

// Returns false only when Open throws an Exception, and then before any control is touched, so the
// old display stays. With no viewer, nothing opens but the captions are still updated and the
// result is true.
bool TMainForm::ShowPage(const std::function<void()>& Open) {
  try {
    if (PageViewer1) Open();
  } catch (const Exception& e) {
    ShowMessage(e.Message);
    return false;
  }
  ListBoxIndex->Hide();
  if (PageViewer1) PageViewer1->Show();
  const TPagingTexts texts = PagingTexts(*ListBoxContent->Items(), PageIndex);
  if (texts.HasTitle) Label3->SetCaption(texts.Title);
  ButtonLayer15->SetHint(texts.NextHint);
  ButtonLayer14->SetHint(texts.PreviousHint);
  if (ListBox3->Count() < 2) {
    Panel1->Hide();
  } else {
    Panel1->Show();
    Label5->SetCaption(PageCountText(ListBox3->Count()));
  }
  return true;
}

void TMainForm::ButtonLayer15Click(TObject* Sender) {
  // Both lists must hold the next entry: after a jump from the list of books they need not.
  const int next = PageIndex + 1;
  // With 5 entries in both lists, PageIndex 3 moves to 4, while a press at 4 gives 5 and is
  // ignored.
  if (next < 0 || next >= ListBox3->Count() || next >= ListBoxContent->Count()) return;
  PageIndex = next;
  Label5->SetCaption(PageCountText(ListBox3->Count() - PageIndex - 1));
  if (!NextPageEnabled(PageIndex, ListBox3->Count())) ButtonLayer15->SetEnabled(false);
  if (!ShowHTML(BookDir + "/" + ListBox3->Items()->Strings(PageIndex),
                ListBoxContent->Items()->Strings(PageIndex)))
    return;
  ButtonLayer14->SetEnabled(true);
}

void TMainForm::ButtonLayer14Click(TObject* Sender) {
  const int previous = PageIndex - 1;
  // At PageIndex 0 this gives -1 and stops; the upper bounds matter when the lists were refilled
  // since the last page.
  if (previous < 0 || previous >= ListBox3->Count() || previous >= ListBoxContent->Count()) return;
  PageIndex = previous;
  Label5->SetCaption(PageCountText(ListBox3->Count() - PageIndex - 1));
  if (!PreviousPageEnabled(PageIndex)) ButtonLayer14->SetEnabled(false);
  if (!ShowHTML(BookDir + "/" + ListBox3->Items()->Strings(PageIndex),
                ListBoxContent->Items()->Strings(PageIndex)))
    return;
  ButtonLayer15->SetEnabled(true);
}

void TMainForm::ButtonLayer1Click(TObject* Sender) {
  Panel1->Hide();
  ButtonLayer15->SetEnabled(true);
  ButtonLayer14->SetEnabled(true);
  MouseSound("Click");
  Label3->SetCaption("");
  // Sorting goes back on before the refill, undoing what opening a book switched off.
  ListBoxContent->SetSorted(true);
  CurrentTitle.clear();
  ListBoxIndex->Hide();
  if (PageViewer1) PageViewer1->Hide();
  // Until this is false, a click on a book name would be taken for a contents entry.
  AnchorMode = false;
  ListBoxContent->Items()->Clear();
  ReadMainContent();
}

void TMainForm::ListBoxContentMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  HoverSelect(ListBoxContent, X, Y);
}

// The row selected by hovering is also the one FlatButton2Click deletes, since both work through
// ItemIndex.
void TMainForm::DesignListBox4MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  HoverSelect(DesignListBox4, X, Y);
}

void TMainForm::ListBoxMediaMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  HoverSelect(ListBoxMedia, X, Y);
}

void TMainForm::ListBoxIndexMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  HoverSelect(ListBoxIndex, X, Y);
}
