#pragma once
// The main window: its controls, their layout and colours, the state the reader's windows
// share, and its creation, which reads config.ini, the bookmarks and the list of books.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bookmarks_file.h"
#include "app/config_blocks.h"
#include "app/slide_show.h"
#include "platform/controls.h"
#include "platform/design_controls.h"
#include "platform/flat_controls.h"
#include "platform/forms.h"
#include "platform/image_controls.h"
#include "platform/ini_file.h"
#include "platform/media_player.h"
#include "platform/std_controls.h"

class TPageViewer;

// Number of bookmark buttons on the bottom bar, so the most bookmarks the reader holds.
inline constexpr int kBookMarkButtons = kMaxBookMarks;

class TMainForm : public TForm {
 public:
  TMainForm();
  ~TMainForm() override;

  // Window-wide state (texts empty, numbers 0, flags false until set).
  std::string AppDir;  // the program folder, ending with "/"
  // The folder of the books, below the program folder.
  std::string DataFolder() const { return AppDir + "data/data"; }
  std::string BookName;
  std::string CompanionApp;
  bool ProperCaseOn = false;
  std::unique_ptr<TIniFile> ConfigIni;
  // The bookmarks file as last read or written; every write reads it afresh.
  std::unique_ptr<TMemIniFile> MarksIni;
  std::vector<ConfigRow> ContentTable;
  std::vector<ConfigRow> MenuTable;
  std::vector<ConfigRow> EngineTable;
  std::string BookDir;
  bool AnchorMode = false;
  int PageIndex = 0;
  std::string CurrentTitle;
  int LoadedMarkCount = 0;
  int MediaEntry = 0;
  int SlidePos = 0;
  int SlideCounter = 0;
  std::string MediaKind;
  bool MusicOn = false;
  int FilesScanned = 0;
  int HitCount = 0;

  // Controls; each belongs to the control it is created on, which frees it.
  TPanel* PanelMain;
  TPanel* PanelUp;
  TImageLayer* ImageLayer2;
  // Top bar 1 to 9, bookmark panel 10 and 11, bottom bar 12 and 13, paging bar 14 and 15.
  TButtonLayer *ButtonLayer1, *ButtonLayer2, *ButtonLayer3, *ButtonLayer4, *ButtonLayer5,
      *ButtonLayer6, *ButtonLayer7, *ButtonLayer8, *ButtonLayer9, *ButtonLayer10, *ButtonLayer11,
      *ButtonLayer12, *ButtonLayer13, *ButtonLayer14, *ButtonLayer15;
  TPanel* PanelDown;
  TImageLayer* ImageLayer1;
  TImage* Image8;
  // ButtonBookMark[N - 1] is ButtonBookMarkN.
  TButtonLayer* ButtonBookMark[kBookMarkButtons] = {};
  TFlatComboBox* FlatComboBox1;
  TLabel* Label3;
  TLabel* Label4;
  TListBox* ListBoxContent;
  TDesignListBox* ListBoxMedia;
  TPageViewer* PageViewer1;
  TListBox* ListBoxIndex;
  TListBox* ListBoxIndexPath;
  TListBox* ListBox3;
  TMemo* Memo1;
  TPanel* PanelPicture;
  // The slide show on PanelPicture: the slide, the strip with its title and note, the
  // progress of the pass and the four buttons along the bottom.
  TImageLayer* ImageLayer4;
  TImageLayer* ImageLayer5;
  TLabel* Label1;
  TLabel* Label2;
  TFlatGauge* FlatGauge1;
  TFlatSpeedButton *FlatSpeedButton1, *FlatSpeedButton2, *FlatSpeedButton3, *FlatSpeedButton4;
  TPanel* MarksPanel;
  TImageLayer* ImageLayer3;
  TPanel* PanelMarkSet;
  TPanel* PanelMarkSet2;
  TListBox* DesignListBox4;
  TFlatButton* FlatButton1;
  TFlatButton* FlatButton2;
  TListBox* ListBox5;
  TListBox* ListBox6;
  TPanel* PanelWaits;
  TImage* Image3;
  TPanel* Panel1;
  TLabel* Label5;
  TImageLayer* ImageLayer6;
  TEdit* EditSearch;
  TImage* Image4;
  TImage* Image5;
  TImage* Image6;
  TImage* Image7;
  TImage* Image9;
  std::unique_ptr<TImageList> ImageList1;
  std::unique_ptr<TTimer> Timer1;
  std::unique_ptr<TFlatHint> FlatHint1;
  // The background music.
  std::unique_ptr<TMediaPlayer> MediaPlayer1;

  // The creation handler: layout for the screen, config.ini, books, bookmarks, line blocks,
  // media list and bookmark buttons, in that order.
  void FormCreate(TObject* Sender);
  // The close handler: writes the bookmarks file.
  void FormClose(TObject* Sender, TCloseAction& Action);

  // Lists the books of the data folder in ListBoxContent.
  void ReadMainContent();
  // Sizes and places that follow the screen height H.
  void LayOutForScreen(int H);

  // Books, contents and page display.
  void ListBoxContentClick(TObject* Sender);
  void MakeTreeParsing();
  // Shows a page: a full file name, optionally followed by "#" and an anchor name. When the
  // page cannot be opened the error is shown and false returned, the rest left as it was.
  bool ShowHTML(const std::string& Path);
  // The same with the anchor apart from the file name, so that no "#" of a book's folder
  // name is taken for the start of the anchor.
  bool ShowHTML(const std::string& Path, const std::string& Anchor);
  bool ShowPage(const std::function<void()>& Open);
  void ButtonLayer15Click(TObject* Sender);
  void ButtonLayer14Click(TObject* Sender);
  void ButtonLayer1Click(TObject* Sender);
  // Hover selection: the entry under the mouse becomes the list's selection.
  void ListBoxContentMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void DesignListBox4MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ListBoxMediaMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ListBoxIndexMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  // Sets the handlers above on their controls.
  void WireBookEvents();

  // Bookmarks: the panel, the manager, the 17 buttons and the file.
  void AddBookMark();
  void DeleteBookMark(int Index);
  void GoToBookMark(int Index);
  // Writes the bookmarks file as one atomic replacement; says so in a message box and returns
  // false when it cannot be written (the bookmarks stay in memory and the file as it was).
  bool WriteBookMarks();
  void ButtonBookMarkClick(int Number);
  void ButtonBookMarkMouseEnter(int Number);
  void ButtonBookMarkMouseLeave(int Number);
  void ButtonLayer10Click(TObject* Sender);
  void FlatButton1Click(TObject* Sender);
  void FlatButton2Click(TObject* Sender);
  void DesignListBox4Click(TObject* Sender);
  void ButtonLayer4Click(TObject* Sender);
  void ButtonLayer11Click(TObject* Sender);
  void WireBookMarkEvents();

  // The index of named anchors of the "+" books, built at the first press of its button.
  void ButtonLayer2Click(TObject* Sender);
  void MakeTreeIndex();
  // Adds the anchors of the pages of Folder and, at any depth, of its "+" sub-folders.
  void MakeTreePoints(const std::string& Folder);
  void ListBoxIndexClick(TObject* Sender);
  void WireIndexEvents();

  // Full-text search of every page below the data folder, into the result window.
  void ButtonLayer12Click(TObject* Sender);
  // One complete search; refused while one runs.
  void Searchhtml();
  bool Searching() const { return searching_; }
  void WireSearchEvents();

  // The media list, the slide show and the media window.
  void ListBoxMediaClick(TObject* Sender);
  // One slide step; errors (a missing picture, a bad row) are ignored.
  void SlideShowAction(TSlideDirection Direction);
  void Timer1Timer(TObject* Sender);
  void FlatSpeedButton1Click(TObject* Sender);
  void FlatSpeedButton2Click(TObject* Sender);
  void FlatSpeedButton3Click(TObject* Sender);
  void FlatSpeedButton4Click(TObject* Sender);
  void ImageLayer4Click(TObject* Sender);
  void FormMouseWheelUp(TObject* Sender);
  void FormMouseWheelDown(TObject* Sender);
  void WireMediaEvents();

  // The top bar's window buttons: minimise the application, close the main window.
  void ButtonLayer8Click(TObject* Sender);
  void ButtonLayer9Click(TObject* Sender);
  void WireWindowButtons();

  // Interface sounds: Kind "Move" (the mouse comes onto a button) or "Click"; nothing without
  // a sound device, and nothing for any other Kind.
  void MouseSound(const std::string& Kind);
  // The mouse came onto one of the top bar's buttons or those of the bookmark panel.
  void ButtonLayerMouseEnter(TObject* Sender);
  // The loudspeaker: background music on or off.
  void ButtonLayer7Click(TObject* Sender);
  // A playback of the music ended: the task bar shows the player's mode, and the music
  // starts again while it is on.
  void MediaPlayer1Notify(TObject* Sender);
  void WireSoundEvents();

  // Web links of pages and web searches, handed to the desktop.
  void ButtonLayer13Click(TObject* Sender);
  void FlatComboBox1Change(TObject* Sender);
  void PageViewer1HotSpotClick(TObject* Sender, const std::string& SRC, bool& Handled);
  void WireWebEvents();

  // The history keys, the print and about buttons and the export of the contents list.
  void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void ButtonLayer3Click(TObject* Sender);
  void ButtonLayer5Click(TObject* Sender);
  // Writes the entries of the contents list to "1.txt" in the per-user folder, replacing it
  // whole; when it cannot be written, says so and leaves the old file as it was.
  void Image8DblClick(TObject* Sender);
  void WireKeyEvents();

 private:
  void CreateControls();
  void CreatePageViewer();
  void CreateSlideShowControls();
  void ApplyColours();
  void ReadConfigLines();
  void ReadLineBlocksIntoTables();
  void ReadBookMarks();
  void BuildMediaList();
  void ShowBookMarkButtons();
  // Keys at the start of the bookmark run in the file that are this reader's own.
  int OwnedMarkKeys = 0;
  // The index is being built (the window processes messages meanwhile).
  bool IndexBuilding = false;
  // Searchhtml without its guard against a second search.
  void RunSearch();
  bool searching_ = false;
};

// The main window, made first; it is the application's main form.
extern TMainForm* MainForm;
