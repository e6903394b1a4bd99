// The main window's index of named anchors: built once from the data folder and its "+"
// folders, shown in place of the page, a click opening the page at the anchor.

#include "app/index_builder.h"
#include "app/main_form.h"
#include "html/viewer/page_viewer.h"
#include "platform/application.h"

void TMainForm::WireIndexEvents() {
  ButtonLayer2->OnClick = [this](TObject* Sender) { ButtonLayer2Click(Sender); };
  ListBoxIndex->OnClick = [this](TObject* Sender) { ListBoxIndexClick(Sender); };
}

void TMainForm::ButtonLayer2Click(TObject* Sender) {
  // A press that arrives while the wait picture is being painted finds the build under way.
  if (IndexBuilding) return;
  Panel1->Hide();
  MouseSound("Click");
  if (ListBoxIndex->Count() == 0) {
    ListBoxIndex->Items()->Clear();
    ListBoxIndexPath->Items()->Clear();
    PanelWaits->Show();
    PanelWaits->BringToFront();
    PanelWaits->Repaint();
    IndexBuilding = true;
    platform::ProcessMessages();
    MakeTreeIndex();
    IndexBuilding = false;
    PanelWaits->Hide();
  }
  if (PageViewer1) PageViewer1->Hide();
  ListBoxIndex->Show();
}

void TMainForm::MakeTreeIndex() {
  MakeTreePoints(DataFolder());
}

void TMainForm::MakeTreePoints(const std::string& Folder) {
  TStrings* names = ListBoxIndex->Items();
  TStrings* paths = ListBoxIndexPath->Items();
  names->BeginUpdate();
  paths->BeginUpdate();
  for (TIndexEntry& e : BuildAnchorIndex(Folder, ProperCaseOn)) {
    names->Add(e.Name);
    paths->Add(e.Path);
  }
  paths->EndUpdate();
  names->EndUpdate();
}

void TMainForm::ListBoxIndexClick(TObject* Sender) {
  const int index = ListBoxIndex->ItemIndex();
  if (index < 0 || index >= ListBoxIndexPath->Count()) return;
  PageIndex = 0;
  ListBoxIndex->Hide();
  // A page that cannot be shown leaves the index where it was.
  if (!ShowHTML(ListBoxIndexPath->Items()->Strings(index))) {
    ListBoxIndex->Show();
    return;
  }
  if (PageViewer1) PageViewer1->Show();
}
