/*
 * Builds the media window and plays the files picked in it. Two lists work as one table: a click
 * in the visible one gives an index, the hidden one turns that index into a file name, and
 * PlayFile opens the file and starts it with Panel3 as the display. Failures reach the user by two
 * roads: an exception while a file is opened or started, and the player's notification once it is
 * playing. The handlers are assigned before DoCreate, which needs OnCreate to be in place.
 */
#include "app/media_form.h"

#include "app/form_parts.h"
#include "app/main_form.h"
#include "app/window_pictures.h"
#include "platform/dialogs.h"
#include "platform/window_drag.h"

TMediaForm* MediaForm = nullptr;

TMediaForm::TMediaForm(TForm* Owner) : TForm(Owner) {
  SetBorderStyle(bsNone);
  SetClientWidth(772);
  SetClientHeight(335);

  Panel2 = NewPanel(this, 1, 1, 770, 19);
  Panel2->SetCaption("Media multi play center");
  Panel2->SetFont(InterfaceFont(13, true, clWhite));
  Panel2->SetEnabled(false);
  MediaPlayer1 = std::make_unique<TMediaPlayer>();

  Panel1 = NewPanel(this, 1, 20, 770, 314);
  Panel3 = NewPanel(Panel1, 10, 6, 352, 288);
  Panel3->SetBevelInner(bvLowered);
  ListBox1 = new TListBox(Panel1);
  ListBox1->SetBounds(376, 32, 385, 145);
  ListBox1->SetBorderStyle(bsNone);
  ListBox1->SetItemHeight(16);
  ListBox1->SetParentColor(true);
  ListBox1->SetFont(InterfaceFont(13, true, kBoxCream));
  ListBox2 = new TListBox(Panel1);
  ListBox2->SetBounds(0, 0, 10, 10);
  ListBox2->Hide();
  BI_PlasmaButton1 = new TBI_PlasmaButton(Panel1);
  BI_PlasmaButton1->SetBounds(648, 280, 113, 25);
  BI_PlasmaButton1->SetCaption("\xC7\xE0\xEA\xF0\xFB\xF2\xFC");  // Закрыть
  BI_PlasmaButton1->SetFont(InterfaceFont(13, true, clGray));
  BI_PlasmaButton1->SetCursor(crHandPoint);

  MediaPlayer1->SetDisplay(Panel3);
  // A failure while playing (the file broke off, the decoder gave up) is reported like one
  // at the start; the reader goes on.
  MediaPlayer1->OnNotify = [this](TObject*) {
    if (MediaPlayer1->NotifyValue() == nvFailure) ShowMessage(MediaPlayer1->ErrorMessage());
  };
  ListBox1->OnClick = [this](TObject* Sender) { ListBox1Click(Sender); };
  BI_PlasmaButton1->OnClick = [this](TObject* Sender) { BI_PlasmaButton1Click(Sender); };
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  platform::DragAnywhere(this);
  DoCreate();
}

TMediaForm::~TMediaForm() {
  // The test keeps the end of one instance from clearing a pointer that already names another.
  if (MediaForm == this) MediaForm = nullptr;
}

void TMediaForm::FormCreate(TObject* Sender) {
  ListBox1->Font()->SetColor(kBoxCream);
  Panel1->SetColor(kBodyBrown);
  Panel2->SetColor(kStripBrown);
  SetColor(kWindowCream);
  // Borderless already; the window is as high as its client area.
  SetHeight(ClientHeight());
}

void TMediaForm::FormShow(TObject* Sender) {
  if (MainForm == nullptr) return;
  // With the main window at (100, 50) this one opens at (114, 86).
  SetLeft(MainForm->Left() + 14);
  SetTop(MainForm->Top() + 36);
}

bool TMediaForm::PlayFile(const std::string& FileName) {
  try {
    MediaPlayer1->FileName = FileName;
    MediaPlayer1->Open();
    MediaPlayer1->Play();
  } catch (const Exception& e) {
    ShowMessage(e.Message);
    return false;
  }
  return true;
}

void TMediaForm::ListBox1Click(TObject* Sender) {
  const int index = ListBox1->ItemIndex();
  // The upper bound is the hidden list's count, because the name is read from there; a negative
  // index means that no item is chosen.
  if (MainForm == nullptr || index < 0 || index >= ListBox2->Count()) return;
  // AppDir has to end with a slash, as it is joined without one. PlayFile has already told the
  // user of a failure, so its result is dropped.
  PlayFile(MainForm->AppDir + "data/media/" + MainForm->MediaKind + "/" +
           ListBox2->Items()->Strings(index));
}

void TMediaForm::BI_PlasmaButton1Click(TObject* Sender) {
  MediaPlayer1->Close();
  Close();
}
