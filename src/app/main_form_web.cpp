// The main window's web links and web searches: both go to the desktop's browser, and only
// as encoded http or https addresses.

#include "app/main_form.h"
#include "app/web_links.h"
#include "html/viewer/page_viewer.h"
#include "platform/forms.h"
#include "platform/shell.h"

void TMainForm::WireWebEvents() {
  ButtonLayer13->OnClick = [this](TObject* Sender) { ButtonLayer13Click(Sender); };
  FlatComboBox1->OnChange = [this](TObject* Sender) { FlatComboBox1Change(Sender); };
  PageViewer1->OnHotSpotClick = [this](TObject* Sender, const std::string& SRC, bool& Handled) {
    PageViewer1HotSpotClick(Sender, SRC, Handled);
  };
}

void TMainForm::ButtonLayer13Click(TObject* Sender) {
  FlatComboBox1->SetVisible(!FlatComboBox1->Visible());
}

void TMainForm::FlatComboBox1Change(TObject* Sender) {
  const int engine = FlatComboBox1->ItemIndex();
  if (engine < 0 || engine >= int(EngineTable.size()) || EditSearch->Text().size() < 2) return;
  const std::string address =
      SearchQueryAddress(EngineTable[size_t(engine)].QueryPrefix(), EditSearch->Text());
  // An engine row of config.ini that names no web address opens nothing.
  if (!IsWebLink(address)) return;
  if (Application != nullptr) Application->Minimize();
  // A failed launch is not reported; the window stays minimised.
  platform::ShellOpenUrl(address);
}

void TMainForm::PageViewer1HotSpotClick(TObject* Sender, const std::string& SRC, bool& Handled) {
  if (!IsWebLink(SRC)) return;
  if (Application != nullptr) Application->Minimize();
  platform::ShellOpenUrl(WebLinkAddress(SRC));
  // The browser has it: the viewer must not look for it as a file beside the page.
  Handled = true;
}
