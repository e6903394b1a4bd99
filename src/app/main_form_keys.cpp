// The main window's history keys, its print and about buttons, and the export of the contents
// list to a text file.

#include "app/main_form.h"
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/locations.h"

namespace {

// "Содержание не записано: файл <name> недоступен для записи."
std::string NotExportedMessage(const std::string& file) {
  return "\xD1\xEE\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5 \xED\xE5 \xE7\xE0\xEF\xE8\xF1\xE0\xED\xEE: "
         "\xF4\xE0\xE9\xEB " +
         file + " \xED\xE5\xE4\xEE\xF1\xF2\xF3\xEF\xE5\xED \xE4\xEB\xFF \xE7\xE0\xEF\xE8\xF1\xE8.";
}

}  // namespace

void TMainForm::WireKeyEvents() {
  OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    FormKeyUp(Sender, Key, Shift);
  };
  ButtonLayer3->OnClick = [this](TObject* Sender) { ButtonLayer3Click(Sender); };
  ButtonLayer5->OnClick = [this](TObject* Sender) { ButtonLayer5Click(Sender); };
  Image8->OnDblClick = [this](TObject* Sender) { Image8DblClick(Sender); };
}

void TMainForm::FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  // The window sees the keys before the focused control, the search box included; but a
  // field of the page's own form keeps its editing keys, or typing there would leave the page.
  const TSectionList* Page = PageViewer1->Document();
  if (Page != nullptr && Page->FormControlFocused()) return;
  if (Key == VK_LEFT || Key == VK_BACK) {
    PageViewer1->SetHistoryPos(PageViewer1->HistoryPos() + 1);
  } else if (Key == VK_RIGHT) {
    PageViewer1->SetHistoryPos(PageViewer1->HistoryPos() - 1);
  }
}

void TMainForm::ButtonLayer3Click(TObject* Sender) {
  MouseSound("Click");
  // With the list of books or the index in its place there is no page to print.
  if (PageViewer1->Visible()) PageViewer1->PrintRange(0, 1000);
}

void TMainForm::ButtonLayer5Click(TObject* Sender) {
  Panel1->Hide();
  MouseSound("Click");
  ShowHTML(AppDir + "res/anons.htm");
}

void TMainForm::Image8DblClick(TObject* Sender) {
  const std::string file = platform::WindowsDriveRoot() + "1.txt";
  if (!platform::ReplaceFileBytes(file, ListBoxContent->Items()->Text()))
    ShowMessage(NotExportedMessage(file));
}
