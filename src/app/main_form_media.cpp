// The main window's media list, its picture slide show and the start of sound and video items
// in the media window.

#include <string>

#include "app/form_parts.h"
#include "app/main_form.h"
#include "app/media_form.h"
#include "app/slide_show.h"
#include "app/window_pictures.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"

namespace {

// A click on a media entry looks up its range of ContentTable rows, and the first row's file name
// decides whether it starts a slide show, sound or video. Sound and video go to MediaForm;
// pictures are shown in PanelPicture. The timer, buttons, picture clicks and mouse wheel all step
// the show through SlideShowAction. Its position lives in SlidePos, SlideCounter and the gauge,
// which ListBoxMediaClick sets up before the first step.
constexpr TColor kGaugeGrey = RGB(115, 115, 115);
// Marks a step for which StepSlide returns true; the next step starts by setting the bar grey
// again.
constexpr TColor kGaugeRed = RGB(237, 28, 36);

// The fixed top and height put the buttons in one row with the gauge. The caller keeps them apart:
// the gauge ends at 8 + 225 = 233 and the first button starts at 240.
TFlatSpeedButton* NewSlideButton(TWinControl* parent, int left, int width, const char* caption,
                                 TColor pressed) {
  auto* b = new TFlatSpeedButton(parent);
  b->SetBounds(left, 576, width, 17);
  b->SetCaption(caption);
  b->SetFont(InterfaceFont(11, true, clYellow));
  b->SetColor(kPanelPurple);
  b->ColorFocused = clMaroon;
  b->ColorDown = pressed;
  b->ColorBorder = clMaroon;
  b->ColorShadow = clMaroon;
  return b;
}

// Matches case-sensitively and anywhere in the text, not just at its end.
bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Has to run before WireMediaEvents, which attaches handlers to the buttons and to ImageLayer4
// made here.
void TMainForm::CreateSlideShowControls() {
  ImageLayer4 = new TImageLayer(PanelPicture);
  ImageLayer4->SetAlign(alClient);
  ImageLayer4->SetParentColor(true);
  ImageLayer4->Center = true;

  ImageLayer5 = new TImageLayer(PanelPicture);
  ImageLayer5->SetBounds(2, 2, 794, 20);
  PaintSlideStrip(ImageLayer5->Picture());
  // Both labels are children of the strip, so their positions count from its corner, not from the
  // panel's.
  Label1 = new TLabel(ImageLayer5);
  Label1->SetBounds(8, 2, 409, 16);
  Label1->SetTransparent(true);
  Label1->SetFont(InterfaceFont(13, true, clYellow));
  Label2 = new TLabel(ImageLayer5);
  Label2->SetBounds(440, 2, 281, 16);
  Label2->SetTransparent(true);
  Label2->SetFont(InterfaceFont(13, true, clYellow));

  FlatGauge1 = new TFlatGauge(PanelPicture);
  FlatGauge1->SetBounds(8, 576, 225, 17);
  FlatGauge1->ShowText = false;
  FlatGauge1->BorderColor = clSilver;
  FlatGauge1->SetBarColor(kGaugeGrey);
  FlatSpeedButton1 = NewSlideButton(PanelPicture, 240, 161, "<--", clRed);
  FlatSpeedButton2 = NewSlideButton(PanelPicture, 408, 158, "-->", clRed);
  FlatSpeedButton3 = NewSlideButton(PanelPicture, 576, 97, "no auto", clRed);
  FlatSpeedButton4 =
      NewSlideButton(PanelPicture, 720, 73, "\xE7\xE0\xEA\xF0\xFB\xF2\xFC", clMaroon);  // закрыть
}

void TMainForm::WireMediaEvents() {
  ListBoxMedia->OnClick = [this](TObject* Sender) { ListBoxMediaClick(Sender); };
  Timer1->OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
  FlatSpeedButton1->OnClick = [this](TObject* Sender) { FlatSpeedButton1Click(Sender); };
  FlatSpeedButton2->OnClick = [this](TObject* Sender) { FlatSpeedButton2Click(Sender); };
  FlatSpeedButton3->OnClick = [this](TObject* Sender) { FlatSpeedButton3Click(Sender); };
  FlatSpeedButton4->OnClick = [this](TObject* Sender) { FlatSpeedButton4Click(Sender); };
  ImageLayer4->OnClick = [this](TObject* Sender) { ImageLayer4Click(Sender); };
  OnMouseWheel = [this](TObject* Sender, TShiftState, int WheelDelta, TPoint, bool& Handled) {
    if (WheelDelta > 0)
      FormMouseWheelUp(Sender);
    else if (WheelDelta < 0)
      FormMouseWheelDown(Sender);
    // The wheel is claimed only while the slide show is open; otherwise it is left to its usual
    // handling.
    Handled = PanelPicture->Visible();
  };
}

void TMainForm::ListBoxMediaClick(TObject* Sender) {
  const int entry = ListBoxMedia->ItemIndex();
  if (entry < 0 || entry >= ListBoxMedia->Count() || entry >= int(MenuTable.size())) return;
  int first = 0, last = 0;
  // The rows were checked when config.ini was read: first and last lie in ContentTable, in
  // that order.
  if (!MenuEntryRows(MenuTable[size_t(entry)], first, last) || first < 1 || last < first ||
      last > int(ContentTable.size()))
    return;
  MediaEntry = entry;
  const std::string& f = ContentTable[size_t(first - 1)].ItemFile();
  // Rows count from 1 and both ends belong to the entry: rows 4 to 6 make 3 items, held at
  // ContentTable[3] to [5].
  const int items = last - first + 1;

  if (Contains(f, ".jpg") || Contains(f, ".bmp")) {
    MediaKind = "foto";
    PanelPicture->BringToFront();
    PanelPicture->Show();
    // One row before the entry's first, so it is 0 when first is 1. No picture is loaded here: the
    // first one comes with the next step, from the timer or the user.
    SlidePos = first - 1;
    SlideCounter = 0;
    Timer1->SetEnabled(true);
    // The gauge is also where the number of slides is kept: SlideShowAction reads MaxValue back
    // into the step's state.
    FlatGauge1->SetMaxValue(items);
    FlatGauge1->SetProgress(0);
  }

  // Captions and files are added in pairs, so one index fits both of the media window's lists.
  // Without a media window it does nothing.
  auto fillMediaLists = [&] {
    if (MediaForm == nullptr) return;
    MediaForm->ListBox2->Items()->Clear();
    MediaForm->ListBox1->Items()->Clear();
    for (int row = first; row <= last; ++row) {
      MediaForm->ListBox1->Items()->Add(ContentTable[size_t(row - 1)].ItemCaption());
      MediaForm->ListBox2->Items()->Add(ContentTable[size_t(row - 1)].ItemFile());
    }
  };

  if (Contains(f, ".wma") || Contains(f, ".mp3") || Contains(f, ".wav")) {
    MediaKind = "sound";
    fillMediaLists();
    if (MediaForm != nullptr) {
      if (items == 1) {
        // A single sound plays with no window.
        MediaForm->Hide();
        MediaForm->PlayFile(AppDir + "data/media/sound/" + f);
      } else {
        // Several sounds only fill the lists and bring up the window; none is started here.
        MediaForm->Show();
      }
    }
  }

  if (Contains(f, ".mpeg") || Contains(f, ".avi") || Contains(f, ".mpg")) {
    MediaKind = "video";
    fillMediaLists();
    if (MediaForm != nullptr) {
      if (items == 1) {
        TMediaPlayer* player = MediaForm->MediaPlayer1.get();
        try {
          player->FileName = AppDir + "data/media/video/" + f;
          // Opening comes before Show, so a file that fails to open gives a message without
          // bringing up the window.
          player->Open();
          MediaForm->Show();
          player->Play();
          player->SetDisplayRect(MediaForm->Panel3->ClientRect());
        } catch (const Exception& e) {
          ShowMessage(e.Message);
        }
      } else {
        MediaForm->Show();
      }
    }
  }
}

// Copies the position from the fields and the gauge into a TSlideState, lets StepSlide move it,
// and copies it back before drawing the row it points to.
void TMainForm::SlideShowAction(TSlideDirection Direction) {
  FlatGauge1->SetBarColor(kGaugeGrey);
  try {
    int first = 0, last = 0;
    if (MediaEntry < 0 || MediaEntry >= int(MenuTable.size()) ||
        !MenuEntryRows(MenuTable[size_t(MediaEntry)], first, last))
      return;
    TSlideState state;
    state.First = first;
    state.Last = last;
    state.GaugeMax = FlatGauge1->MaxValue();
    state.SlidePos = SlidePos;
    state.SlideCounter = SlideCounter;
    state.GaugeProgress = FlatGauge1->Progress();
    if (StepSlide(state, Direction)) FlatGauge1->SetBarColor(kGaugeRed);
    // Stored before the picture is loaded, so a picture that fails still counts as passed and the
    // next step goes on from it.
    SlidePos = state.SlidePos;
    SlideCounter = state.SlideCounter;
    FlatGauge1->SetProgress(state.GaugeProgress);

    if (SlidePos < 1 || SlidePos > int(ContentTable.size())) return;
    const ConfigRow& row = ContentTable[size_t(SlidePos - 1)];
    // Loading comes before the captions: if it throws, the old texts stay with the old picture.
    LoadSlidePicture(AppDir + "data/media/foto/" + row.ItemFile(), ImageLayer4->Picture());
    ImageLayer4->Invalidate();
    Label1->SetCaption(row.ItemCaption());
    // The number is the row in ContentTable, not the place within the entry: remark "Rome", row 12
    // and file a.jpg give "Rome  - 12 (a.jpg)".
    Label2->SetCaption(row.ItemRemark() + "  - " + std::to_string(SlidePos) + " (" +
                       row.ItemFile() + ")");
  } catch (const Exception&) {
    // A missing or unreadable picture: the previous slide stays.
  }
}

void TMainForm::Timer1Timer(TObject* Sender) {
  SlideShowAction(sdInc);
}

void TMainForm::FlatSpeedButton2Click(TObject* Sender) {
  // Stopping the timer first keeps an automatic step from following the one made by hand.
  Timer1->SetEnabled(false);
  SlideShowAction(sdInc);
}

void TMainForm::FlatSpeedButton1Click(TObject* Sender) {
  Timer1->SetEnabled(false);
  SlideShowAction(sdDec);
}

void TMainForm::FlatSpeedButton3Click(TObject* Sender) {
  // The timer's own state decides, not the caption, because other handlers start and stop it too.
  if (Timer1->Enabled()) {
    Timer1->SetEnabled(false);
    FlatSpeedButton3->SetCaption("auto");
  } else {
    Timer1->SetEnabled(true);
    FlatSpeedButton3->SetCaption("no auto");
  }
}

void TMainForm::FlatSpeedButton4Click(TObject* Sender) {
  // Hiding the panel does not stop the timer, which would go on loading pictures behind it.
  Timer1->SetEnabled(false);
  PanelPicture->Hide();
}

void TMainForm::ImageLayer4Click(TObject* Sender) {
  // Unlike the arrow buttons, a click on the picture leaves the timer as it is, so a running show
  // carries on.
  SlideShowAction(sdInc);
}

void TMainForm::FormMouseWheelUp(TObject* Sender) {
  // The wheel handler belongs to the whole window, so without this test scrolling elsewhere would
  // move a hidden show. Wheel up goes forward, wheel down back.
  if (PanelPicture->Visible()) SlideShowAction(sdInc);
}

void TMainForm::FormMouseWheelDown(TObject* Sender) {
  if (PanelPicture->Visible()) SlideShowAction(sdDec);
}
