// The main window's full-text search: every page below the data folder, searched on the
// window's own thread while its messages keep being processed, into the result window.

#include <chrono>

#include "app/full_text_search.h"
#include "app/main_form.h"
#include "app/search_form.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/forms.h"

namespace {

// The window processes its messages at least this often while a search runs: often enough to
// paint the status line and take typing, seldom enough to cost nothing beside reading.
constexpr auto kMessageInterval = std::chrono::milliseconds(25);

}  // namespace

void TMainForm::WireSearchEvents() {
  ButtonLayer12->OnClick = [this](TObject* Sender) { ButtonLayer12Click(Sender); };
}

void TMainForm::ButtonLayer12Click(TObject* Sender) {
  Searchhtml();
}

void TMainForm::Searchhtml() {
  // The messages processed during a search (showing the window already lets some through) may
  // bring a second one: it is refused until the first has ended.
  if (searching_ || SearchForm == nullptr) return;
  RunSearch();
  platform::ProcessMessages();
}

void TMainForm::RunSearch() {
  TStrings* results = SearchForm->ListBoxSearchResult->Items();
  TStrings* paths = SearchForm->ListBoxSearchPath->Items();
  struct TSearchScope {
    TMainForm* form;
    TStrings* results;
    TStrings* paths;
    TSearchScope(TMainForm* f, TStrings* r, TStrings* p) : form(f), results(r), paths(p) {
      form->searching_ = true;
      form->ButtonLayer12->SetEnabled(false);
    }
    ~TSearchScope() {
      form->searching_ = false;
      form->ButtonLayer12->SetEnabled(true);
      if (results->UpdateCount() > 0) results->EndUpdate();
      if (paths->UpdateCount() > 0) paths->EndUpdate();
    }
  };
  TSearchScope scope(this, results, paths);
  results->Clear();
  paths->Clear();
  const std::string dataFolder = DataFolder();
  // Without the data folder there is nothing to search: any other folder would be the wrong one.
  if (!DirectoryExists(dataFolder)) {
    SearchForm->Label1->SetCaption(SearchStatusText(EditSearch->Text(), 0, -1));
    SearchForm->Show();
    return;
  }
  SearchForm->Show();
  FilesScanned = 0;
  HitCount = 0;
  results->BeginUpdate();
  paths->BeginUpdate();

  // A data folder without files still says what was searched for.
  std::string status = SearchStatusText(EditSearch->Text(), 0, 0);
  TFullTextSearch search;
  std::chrono::steady_clock::time_point lastMessages;
  bool processed = false;
  search.SearchText = [this] { return EditSearch->Text(); };
  search.Stopped = [] { return Application != nullptr && Application->Terminated(); };
  search.BeforeFile = [&](int hits, int files) {
    FilesScanned = files;
    status = SearchStatusText(EditSearch->Text(), hits, files);
    if (processed && std::chrono::steady_clock::now() - lastMessages < kMessageInterval) return;
    SearchForm->Label1->SetCaption(status);
    platform::ProcessMessages();
    processed = true;
    lastMessages = std::chrono::steady_clock::now();
  };
  search.OnHit = [&](const std::string& text, const std::string& path) {
    HitCount = search.HitCount;
    results->Add(text);
    paths->Add(path);
  };
  if (!search.Run(dataFolder)) status = SearchStatusText(EditSearch->Text(), 0, -1);
  FilesScanned = search.FilesScanned;
  // The line as the last file found it: the results and files before that one.
  SearchForm->Label1->SetCaption(status);
  HitCount = 0;
}
