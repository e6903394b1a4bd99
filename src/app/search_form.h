#pragma once
// The result window of the full-text search: the results, the status line, and a box that
// searches within the results.

#include <functional>
#include <string>

#include "platform/forms.h"
#include "platform/panel.h"
#include "platform/plasma_button.h"
#include "platform/std_controls.h"

class TSearchForm : public TForm {
 public:
  // Owner: the main window, above which the result window stays.
  explicit TSearchForm(TForm* Owner);

  TPanel* Panel1;
  TPanel* Panel2;  // the caption strip; disabled, so that pressing it drags the window
  TListBox* ListBoxSearchResult;
  TListBox* ListBoxSearchPath;  // hidden: the full path of each result's file
  TLabel* Label1;               // the status line
  TLabel* Label4;               // what Edit1 holds
  TLabel* Label5;               // what of it was found last, drawn over Label4
  TEdit* Edit1;
  TBI_PlasmaButton* BI_PlasmaButton1;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BI_PlasmaButton1Click(TObject* Sender);
  // Opens the chosen result: its page, with the search text found in it.
  void ListBoxSearchResultClick(TObject* Sender);
  // Searches within the results for what Edit1 holds.
  void Edit1Change(TObject* Sender);

  // The viewer's find, called with the search text after a result's page is shown. Tests
  // watch the call here; when empty, the main window's viewer is called.
  std::function<void(const std::string& Text, bool MatchCase)> FindInPageCall;

 private:
  void SetFoundText(const std::string& Text);
};

extern TSearchForm* SearchForm;

// The status line of a search: "Буквенный элемент "text" встречается: hits из files
// обработанных"; without the files when the data folder could not be searched (files < 0).
std::string SearchStatusText(const std::string& Text, int Hits, int Files);
