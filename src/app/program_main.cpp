/*
 * Creates the windows, runs one of two message loops and frees the windows; MainForm is made first
 * because two of the others take it as their owner.
 */
#include "app/program_main.h"

#include "app/backdrop_form.h"
#include "app/chooser_form.h"
#include "app/main_form.h"
#include "app/media_form.h"
#include "app/search_form.h"
#include "platform/forms.h"

int ProgramMain() {
  if (Application == nullptr) Application = new TApplication();
  MainForm = new TMainForm();
  Application->SetMainForm(MainForm);
  Form5 = new TForm5();
  FormBG = new TFormBG();
  MediaForm = new TMediaForm(MainForm);
  SearchForm = new TSearchForm(MainForm);

  if (MainForm->CompanionApp == "Error") {
    FormBG->Show();
    Application->Run();
  } else {
    Form5->Show();
    // Until one of the chooser's buttons (or its closing) disables it.
    while (Form5->Enabled()) Application->HandleMessage();
  }

  // Reverse order of creation, so that the main window outlives the windows it owns.
  delete SearchForm;
  SearchForm = nullptr;
  delete MediaForm;
  MediaForm = nullptr;
  delete FormBG;
  FormBG = nullptr;
  delete Form5;
  Form5 = nullptr;
  delete MainForm;
  MainForm = nullptr;
  return 0;
}
