/*
 * Builds a borderless window with two buttons and carries out the choice made there. Showing it
 * takes the captions and the companion path from MainForm, which must exist by then, as FormBG
 * must before the first button is clicked. That button closes the chooser and runs the application
 * loop; the second launches the companion if PathStaysInside accepts its path, then closes
 * MainForm. Both disable the form, and FormClose reads that state to tell a choice from a
 * dismissal.
 */
#include "app/chooser_form.h"

#include <string_view>
#include <vector>

#include "app/backdrop_form.h"
#include "app/config_blocks.h"
#include "app/main_form.h"
#include "app/window_pictures.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(400);
  SetClientHeight(171);
  ImageLayer1 = new TImageLayer(this);
  ImageLayer1->SetAlign(alClient);
  PaintChooserBackground(ImageLayer1->Picture());

  const TFont caption = InterfaceFont(13, true, clYellow);
  auto makeButton = [&](int top) {
    auto* b = new TFlatSpeedButton(ImageLayer1);
    b->SetBounds(16, top, 369, 33);
    b->SetCursor(crHandPoint);
    b->SetColor(clMaroon);
    b->ColorFocused = clNavy;
    b->ColorDown = clRed;
    b->ColorBorder = clWhite;
    b->ColorShadow = clWhite;
    b->SetFont(caption);
    return b;
  };
  FlatSpeedButton1 = makeButton(56);
  FlatSpeedButton2 = makeButton(104);
  FlatSpeedButton1->OnClick = [this](TObject* Sender) { FlatSpeedButton1Click(Sender); };
  FlatSpeedButton2->OnClick = [this](TObject* Sender) { FlatSpeedButton2Click(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  DoCreate();
}

void TForm5::FormShow(TObject* Sender) {
  // CompanionApp holds "caption;path". Each FetchStr call moves the cursor past one field, so the
  // caption has to be fetched before the path.
  std::string_view cursor(MainForm->CompanionApp);
  FlatSpeedButton2->SetCaption(FetchStr(cursor));
  FlatSpeedButton1->SetCaption(MainForm->BookName);
  companionRelative_ = FetchStr(cursor);
  CompanionPath = MainForm->AppDir + companionRelative_;
}

void TForm5::FlatSpeedButton1Click(TObject* Sender) {
  // Must come before Close: FormClose on a form still enabled would close MainForm as well.
  SetEnabled(false);
  Close();
  FormBG->Show();
  // The main window shows at the start of the loop, which returns when the reader ends.
  Application->Run();
}

void TForm5::FlatSpeedButton2Click(TObject* Sender) {
  if (!PathStaysInside(companionRelative_)) {
    // "Программа-спутник должна лежать в папке программы: "
    ShowMessage(
        "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0-\xF1\xEF\xF3\xF2\xED\xE8\xEA "
        "\xE4\xEE\xEB\xE6\xED\xE0 \xEB\xE5\xE6\xE0\xF2\xFC \xE2 \xEF\xE0\xEF\xEA\xE5 "
        "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB: " +
        companionRelative_);
  } else {
    // A launch that fails is not reported.
    platform::ShellOpenFile(CompanionPath);
  }
  // Reached after a refused path too, so the main window closes either way.
  SetEnabled(false);
  MainForm->Close();
}

void TForm5::FormClose(TObject* Sender, TCloseAction& Action) {
  if (!Enabled()) return;  // Closed by one of the buttons.
  SetEnabled(false);
  MainForm->Close();
}

bool PathStaysInside(const std::string& RelativePath) {
  if (RelativePath.empty()) return true;
  const char first = RelativePath[0];
  if (first == '/' || first == '\\') return false;
  if (RelativePath.find(':') != std::string::npos) return false;  // c:\..., url-like names
  // Folders entered so far, net of "..": "a/../b" goes 1, 0, 1 and passes, while "a/../../b" falls
  // to -1 and is refused at once.
  int depth = 0;
  size_t start = 0;
  while (start <= RelativePath.size()) {
    size_t end = RelativePath.find_first_of("/\\", start);
    if (end == std::string::npos) end = RelativePath.size();
    const std::string_view part(RelativePath.data() + start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}
