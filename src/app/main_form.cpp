/*
 * Builds the reader's main window and fills it when it opens. The constructor creates the
 * controls, sets their handlers and fires the creation event, whose handler lays the window out
 * for the screen, colours it and reads config.ini, the books and the bookmarks. The raw lines of
 * config.ini travel from the hidden Memo1 through ReadLineBlocks into the form's tables, from
 * which BuildMediaList makes the media list. Where controls overlap, the order of their creation
 * matters. Closing the window writes the bookmarks.
 */
#include "app/main_form.h"

#include <algorithm>
#include <string_view>

#include "app/form_parts.h"
#include "app/paging_bar.h"
#include "app/window_pictures.h"
#include "html/viewer/page_viewer.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/locations.h"

// The constructor does not set this; the destructor clears it, so that it never points to a main
// window already destroyed.
TMainForm* MainForm = nullptr;

namespace {

// The index's text (red, green, blue).
constexpr TColor kIndexText = RGB(255, 210, 187);

// "MS Sans Serif" Height pixels high.
void UseFont(TControl* control, int height, bool bold, TColor colour) {
  control->SetFont(InterfaceFont(height, bold, colour));
}

TButtonLayer* NewButton(TWinControl* parent, int l, int t, int w, int h) {
  auto* b = new TButtonLayer(parent);
  b->SetBounds(l, t, w, h);
  return b;
}

TListBox* NewHiddenList(TWinControl* parent) {
  auto* l = new TListBox(parent);
  l->SetBounds(0, 0, 10, 10);
  l->Hide();
  return l;
}

TImage* NewIconImage(TWinControl* parent, TMediaIcon kind) {
  auto* image = new TImage(parent);
  image->SetBounds(0, 0, 24, 16);
  image->Hide();
  PaintMediaIcon(image->Picture(), kind);
  return image;
}

}  // namespace

// The order matters: the Wire methods set handlers on controls, so CreateControls comes first, and
// OnCreate must be set before DoCreate fires it. FormCreate therefore runs inside the constructor,
// with the controls and handlers in place.
TMainForm::TMainForm() {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  KeyPreview = true;
  UseFont(this, 11, false, clWindowText);
  SetBounds(0, 0, 800, Screen->Height());
  CreateControls();
  WireBookEvents();
  WireBookMarkEvents();
  WireIndexEvents();
  WireSearchEvents();
  WireWindowButtons();
  WireMediaEvents();
  WireSoundEvents();
  WireWebEvents();
  WireKeyEvents();
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  DoCreate();
}

// Clears the global only when it names this window, so destroying another instance leaves it
// alone.
TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
}

// Positions are relative to the parent control, and those built from H follow the screen height.
// LayOutForScreen repeats several of these formulas, so a change to one here belongs there too.
void TMainForm::CreateControls() {
  const int H = Height();
  PanelMain = NewPanel(this, 1, 1, 798, H - 2);

  PanelUp = NewPanel(PanelMain, 1, 1, 796, 23);
  ImageLayer2 = new TImageLayer(PanelUp);
  ImageLayer2->SetAlign(alClient);
  PaintTopBar(ImageLayer2->Picture());
  // The six text buttons stand one pixel apart: the first ends at 1 + 104 = 105 and the second
  // starts at 106. Widening one means moving those to its right.
  ButtonLayer1 = NewButton(ImageLayer2, 1, 1, 104, 20);
  ButtonLayer2 = NewButton(ImageLayer2, 106, 1, 67, 20);
  ButtonLayer3 = NewButton(ImageLayer2, 174, 1, 65, 20);
  ButtonLayer4 = NewButton(ImageLayer2, 240, 1, 82, 20);
  ButtonLayer5 = NewButton(ImageLayer2, 323, 1, 61, 20);
  ButtonLayer6 = NewButton(ImageLayer2, 385, 1, 71, 20);
  ButtonLayer6->Hide();
  ButtonLayer7 = NewButton(ImageLayer2, 741, 3, 15, 15);
  ButtonLayer8 = NewButton(ImageLayer2, 760, 3, 15, 15);
  ButtonLayer9 = NewButton(ImageLayer2, 779, 3, 15, 15);

  PanelDown = NewPanel(PanelMain, 0, H - 2 - 37, 798, 37);
  // Bottom alignment keeps the bar at the lower edge when PanelMain changes height, so
  // LayOutForScreen need not move it.
  PanelDown->SetAlign(alBottom);
  ImageLayer1 = new TImageLayer(PanelDown);
  ImageLayer1->SetBounds(1, 0, 796, 37);
  PaintBottomBar(ImageLayer1->Picture());
  Image8 = new TImage(ImageLayer1);
  Image8->SetBounds(784, 24, 17, 17);
  Image8->SetTransparent(true);
  for (int n = 1; n <= kBookMarkButtons; ++n) {
    // Buttons are 19 wide at a step of 23, leaving 4 pixels between them: number 1 starts at 393,
    // number 2 at 416.
    TButtonLayer* b = NewButton(ImageLayer1, 393 + 23 * (n - 1), 2, 19, 28);
    PaintBookMarkButton(b->Picture(), n);
    b->SetShowHint(false);
    b->Hide();
    ButtonBookMark[n - 1] = b;
  }
  ButtonLayer12 = NewButton(ImageLayer1, 172, 14, 46, 12);
  ButtonLayer13 = NewButton(ImageLayer1, 230, 14, 73, 15);
  FlatComboBox1 = new TFlatComboBox(ImageLayer1);
  FlatComboBox1->SetBounds(312, 10, 145, 19);
  FlatComboBox1->Style = csOwnerDrawFixed;
  FlatComboBox1->ItemHeight = 13;
  UseFont(FlatComboBox1, 11, true, clBlack);
  FlatComboBox1->Hide();

  // Labels lie under the lists, as graphic controls lie under windowed ones.
  Label3 = new TLabel(PanelMain);
  Label3->SetBounds(8, 26, 777, 23);
  Label3->SetAlignment(taCenter);
  UseFont(Label3, 13, true, clYellow);
  Label4 = new TLabel(PanelMain);
  Label4->SetBounds(392, 546, 401, 16);
  Label4->SetTransparent(true);
  UseFont(Label4, 11, true, clWhite);

  ListBoxContent = new TListBox(PanelMain);
  ListBoxContent->SetBounds(16, 56, 769, H - 210);
  ListBoxContent->SetBorderStyle(bsNone);
  ListBoxContent->SetItemHeight(16);
  ListBoxContent->SetSorted(true);
  UseFont(ListBoxContent, 13, true, kBoxCream);

  ImageList1 = std::make_unique<TImageList>();
  ImageList1->Width = 20;
  ImageList1->Height = 16;
  ListBoxMedia = new TDesignListBox(PanelMain);
  ListBoxMedia->SetBounds(200, 400, 585, 128);
  ListBoxMedia->SetBorderStyle(bsNone);
  ListBoxMedia->SetItemHeight(16);
  ListBoxMedia->IntegralHeight = true;
  // The list is given a plain pointer; the form keeps ownership of the images. Text starts at 22,
  // two pixels past the 20-pixel icon.
  ListBoxMedia->Images = ImageList1.get();
  ListBoxMedia->TextOffset = 22;
  UseFont(ListBoxMedia, 13, true, kBoxCream);

  CreatePageViewer();

  ListBoxIndex = new TListBox(PanelMain);
  ListBoxIndex->SetBounds(8, 56, 497, H - 210);
  ListBoxIndex->SetBorderStyle(bsNone);
  ListBoxIndex->SetItemHeight(16);
  UseFont(ListBoxIndex, 13, true, kIndexText);
  ListBoxIndex->Hide();
  ListBoxIndexPath = NewHiddenList(PanelMain);
  ListBox3 = NewHiddenList(PanelMain);
  Memo1 = new TMemo(PanelMain);
  Memo1->SetBounds(0, 0, 10, 10);
  // Without wrapping, a long line of config.ini stays one entry of Lines, as ReadLineBlocks needs.
  Memo1->WordWrap = false;
  Memo1->Hide();

  Panel1 = NewPanel(PanelMain, 8, H - 78, 760, 26);
  Label5 = new TLabel(Panel1);
  Label5->SetTransparent(true);
  UseFont(Label5, 13, true, clSilver);
  // The count keeps its right edge at 753 and room for four digits in the face it is drawn in;
  // it starts at 656 when that face is narrow enough.
  const int countWidth = Label5->Font()->TextWidth(PageCountText(9999));
  // A count up to 97 pixels wide starts at 656; one of 120 starts at 633, so it grows to the left
  // and its right edge stays put.
  const int countLeft = std::min(656, 753 - countWidth);
  Label5->SetBounds(countLeft, 5, 753 - countLeft, 16);
  ImageLayer6 = new TImageLayer(Panel1);
  ImageLayer6->SetBounds(335, 3, 121, 20);
  PaintPagingBar(ImageLayer6->Picture());
  ButtonLayer14 = NewButton(ImageLayer6, 0, 0, 60, 20);
  ButtonLayer15 = NewButton(ImageLayer6, 63, 0, 58, 20);
  ButtonLayer14->SetShowHint(true);
  ButtonLayer15->SetShowHint(true);
  Panel1->Hide();

  EditSearch = new TEdit(PanelMain);
  EditSearch->SetBounds(16, H - 28, 145, 17);
  EditSearch->SetBorderStyle(bsNone);
  UseFont(EditSearch, 13, true, clBlack);
  EditSearch->SetText("\xCF\xEE\xE8\xF1\xEA");  // Поиск
  EditSearch->AutoSelect = false;

  MarksPanel = NewPanel(PanelMain, 238, 21, 91, 39);
  ImageLayer3 = new TImageLayer(MarksPanel);
  ImageLayer3->SetAlign(alClient);
  PaintMarksPanel(ImageLayer3->Picture());
  ButtonLayer10 = NewButton(ImageLayer3, 2, 2, 87, 17);
  ButtonLayer11 = NewButton(ImageLayer3, 2, 20, 87, 17);
  MarksPanel->Hide();

  PanelMarkSet = NewPanel(PanelMain, 238, 59, 457, 170);
  // Inset by one pixel on each side (1 + 455 + 1 = 457), so the outer panel's colour shows as a
  // thin frame.
  PanelMarkSet2 = NewPanel(PanelMarkSet, 1, 1, 455, 168);
  DesignListBox4 = new TListBox(PanelMarkSet2);
  DesignListBox4->SetBounds(8, 40, 441, 121);
  DesignListBox4->SetBorderStyle(bsNone);
  DesignListBox4->SetItemHeight(16);
  DesignListBox4->SetParentColor(true);
  UseFont(DesignListBox4, 13, true, clYellow);
  FlatButton1 = new TFlatButton(PanelMarkSet2);
  FlatButton1->SetBounds(96, 8, 89, 25);
  FlatButton1->SetCaption("\xC4\xEE\xE1\xE0\xE2\xE8\xF2\xFC");  // Добавить
  UseFont(FlatButton1, 13, true, clBlack);
  FlatButton2 = new TFlatButton(PanelMarkSet2);
  FlatButton2->SetBounds(192, 8, 89, 25);
  FlatButton2->SetCaption("\xD3\xE4\xE0\xEB\xE8\xF2\xFC");  // Удалить
  UseFont(FlatButton2, 13, true, clBlack);
  ListBox5 = NewHiddenList(PanelMarkSet2);
  ListBox6 = NewHiddenList(PanelMarkSet2);
  PanelMarkSet->Hide();

  PanelWaits = NewPanel(PanelMain, 296, 256, 237, 38);
  Image3 = new TImage(PanelWaits);
  Image3->SetAlign(alClient);
  PaintWaitPicture(Image3->Picture());
  PanelWaits->Hide();

  // Over everything else when it is shown.
  PanelPicture = NewPanel(PanelMain, 0, 0, 798, 598);
  CreateSlideShowControls();
  PanelPicture->Hide();

  // These images stay hidden here and serve as icon sources: BuildMediaList adds their pictures to
  // ImageList1.
  Image4 = NewIconImage(PanelMain, miPicture);
  Image5 = NewIconImage(PanelMain, miSound);
  Image6 = NewIconImage(PanelMain, miVideo);
  Image7 = NewIconImage(PanelMain, miWebLink);
  Image9 = NewIconImage(PanelMain, miProgram);

  MediaPlayer1 = std::make_unique<TMediaPlayer>();

  Timer1 = std::make_unique<TTimer>();
  Timer1->SetEnabled(false);
  Timer1->SetInterval(700);

  FlatHint1 = std::make_unique<TFlatHint>();
  TFont hintFont;
  hintFont.SetName("MS Sans Serif");
  hintFont.SetHeight(-11);
  hintFont.SetStyle({fsBold});
  hintFont.SetColor(kBarPurple);
  FlatHint1->Font()->Assign(hintFont);
  FlatHint1->Attach(ButtonLayer14);
  FlatHint1->Attach(ButtonLayer15);
}

void TMainForm::CreatePageViewer() {
  // Hidden until a page is shown; it lies over the list of books.
  PageViewer1 = new TPageViewer(PanelMain);
  // The lower edge is 48 + H - 100 = H - 52, the same as that of Panel1, at H - 78 + 26. Panel1 is
  // created later, and its 26 rows share the viewer's lowest ones. Keep both formulas in step.
  PageViewer1->SetBounds(8, 48, 777, Height() - 100);
  PageViewer1->SetHistoryMaxCount(6);
  PageViewer1->SetDefFontName("MS Sans Serif");
  PageViewer1->SetDefPreFontName("MS Sans Serif");
  PageViewer1->SetDefFontSize(10);
  PageViewer1->SetNoSelect(false);
  PageViewer1->SetScrollBars(ssVertical);
  PageViewer1->SetCharSet(DEFAULT_CHARSET);
  PageViewer1->SetBorderStyle(htSingle);
  PageViewer1->PrintMarginLeft = 2;
  PageViewer1->PrintMarginRight = 2;
  PageViewer1->PrintMarginTop = 2;
  PageViewer1->PrintMarginBottom = 2;
  PageViewer1->Hide();
}

// Applies the height formulas of CreateControls again for H. With H = 768, PanelMain is 766 high,
// the lists 558, Panel1 starts at 690 and the search box at 740, which lies on the bottom bar
// starting at 729. Controls with fixed places, such as ListBoxMedia, are not touched.
void TMainForm::LayOutForScreen(int H) {
  SetBounds(Left(), Top(), 800, H);
  PanelMain->SetHeight(H - 2);
  PageViewer1->SetHeight(H - 100);
  Panel1->SetTop(H - 78);
  EditSearch->SetTop(H - 28);
  ListBoxContent->SetHeight(H - 210);
  ListBoxIndex->SetHeight(H - 210);
}

void TMainForm::ApplyColours() {
  // The element type is spelled out because the controls are pointers to different classes, from
  // which no common type would be deduced.
  for (TControl* c : std::initializer_list<TControl*>{PanelMain, ListBoxContent, ListBoxMedia,
                                                      Panel1, ListBoxIndex})
    c->SetColor(kPanelBrown);
  PanelUp->SetColor(kBarPurple);
  PanelDown->SetColor(kBarPurple);
  ImageLayer2->SetColor(kBarPurple);
  ImageLayer1->SetColor(kBarPurple);
  SetColor(kWindowCream);
  EditSearch->SetColor(kBoxCream);
  FlatComboBox1->SetColor(kBoxCream);
  PanelMarkSet->SetColor(kPanelPurple);
  PanelPicture->SetColor(kPanelPurple);
  PanelMarkSet2->SetColor(kMarkSetRed);
  DesignListBox4->SetColor(kMarkSetRed);
  // The list texts (cream, and pink for the index) come with the lists' fonts.
  PageViewer1->SetDefBackground(RGB(251, 233, 195));
  PageViewer1->SetDefFontColor(RGB(102, 51, 51));
}

// Each step relies on earlier ones: the folder must be known before config.ini and the books are
// read, MarksIni must exist before the bookmarks are, and the line blocks must be in their tables
// before the media list is built.
void TMainForm::FormCreate(TObject* Sender) {
  PageIndex = 0;
  MusicOn = false;
  const int H = Screen->Height();
  LayOutForScreen(H);
  CenterOnScreen();
  // DataFolder() and both reads of config.ini start from this path.
  AppDir = platform::AppFolder();
  ApplyColours();
  PanelPicture->SetLeft(0);
  PanelPicture->SetTop(0);
  ListBoxIndex->SetLeft(8);
  ListBoxIndex->SetTop(56);
  PageViewer1->SetLeft(8);
  PageViewer1->SetTop(48);

  ReadConfigLines();
  // Without the data folder there are no books (never the sub-folders of another folder).
  ReadMainContent();

  MarksIni = std::make_unique<TMemIniFile>(platform::WindowsDriveRoot() + "quellwick.ini");
  // The same file as in Memo1, opened a second time: here for single keys of section "common",
  // there for whole lines. A missing name or companion program gives the text "Error".
  ConfigIni = std::make_unique<TIniFile>(AppDir + "config.ini");
  BookName = ConfigIni->ReadString("common", "Named", "Error");
  CompanionApp = ConfigIni->ReadString("common", "ExtensionApp", "Error");
  ListBoxMedia->SetVisible(ConfigIni->ReadBool("common", "VideoYesNo", false));
  ProperCaseOn = ConfigIni->ReadBool("common", "ProperCase", false);

  ReadBookMarks();
  ReadLineBlocksIntoTables();
  BuildMediaList();
  ShowBookMarkButtons();
}

void TMainForm::ReadConfigLines() {
  // A missing or unreadable config.ini leaves no lines: the window still works, with empty
  // lists and the defaults of section "common".
  try {
    Memo1->Lines()->LoadFromFile(AppDir + "config.ini");
  } catch (const Exception&) {
    // Drops any lines that a load failing halfway may have left.
    Memo1->Lines()->Clear();
  }
}

// Works on the lines already in Memo1, so ReadConfigLines must have run. The tables are replaced
// whole, and the combo box is cleared first, so a repeated call does not double its names.
void TMainForm::ReadLineBlocksIntoTables() {
  std::vector<std::string> lines;
  TStrings* memo = Memo1->Lines();
  lines.reserve(size_t(memo->Count()));
  for (int i = 0; i < memo->Count(); ++i) lines.push_back(memo->Strings(i));
  ConfigTables tables = ReadLineBlocks(lines);
  ContentTable = std::move(tables.ContentTable);
  MenuTable = std::move(tables.MenuTable);
  EngineTable = std::move(tables.EngineTable);
  FlatComboBox1->Items()->Clear();
  for (const std::string& name : tables.EngineNames) FlatComboBox1->Items()->Add(name);
}

void TMainForm::BuildMediaList() {
  // Media list, first form: one entry per [menu] row, with the icon that the file of its last
  // item names. The rows after the entries are the block's end, not entries.
  ListBoxMedia->Items()->Clear();
  ImageList1->Clear();
  // The size becomes an int before the subtraction: 5 rows give 3 entries, while an empty table
  // gives -2 and the loop does not run, where unsigned arithmetic would wrap to a huge count.
  const int entries = int(MenuTable.size()) - 2;
  for (int k = 0; k < entries; ++k) {
    const ConfigRow& row = MenuTable[size_t(k)];
    int first = 0, last = 0;
    // Rows that name no ContentTable rows were dropped when the tables were read.
    if (!MenuEntryRows(row, first, last)) continue;
    // Row numbers from MenuEntryRows count from 1 and include both ends: for 4 to 9 the icon comes
    // from ContentTable[8], and the title ends in "(6)".
    const std::string& f = ContentTable[size_t(last - 1)].ItemFile();
    auto has = [&f](const char* text) { return f.find(text) != std::string::npos; };
    if (has(".jpg") || has(".JPG")) ImageList1->Add(Image4->Picture());
    if (has(".mp3") || has(".wav") || has(".wma")) ImageList1->Add(Image5->Picture());
    if (has(".mpeg") || has(".mpg") || has(".avi")) ImageList1->Add(Image6->Picture());
    if (has(".url")) ImageList1->Add(Image7->Picture());
    if (has(".exe")) ImageList1->Add(Image9->Picture());
    ListBoxMedia->Items()->Add(row.EntryTitle() + "  (" + std::to_string(last - first + 1) + ")");
  }
}

// WriteBookMarks reports a failure itself. Its result is not used and Action stays as it came, so
// a failed write does not keep the window open.
void TMainForm::FormClose(TObject* Sender, TCloseAction& Action) {
  WriteBookMarks();
}
