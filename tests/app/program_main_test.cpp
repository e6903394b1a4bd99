/*
 * Runs the whole program inside the test process and checks which windows it shows, what it
 * launches and what it writes back when it ends. Each program test writes config.ini, then hands
 * Run a step that acts from within the message loop, because the forms exist only while
 * ProgramMain is running. Launches and messages are caught by handlers and compared after the run.
 * The last test checks separately the rule that keeps a path within the program folder.
 */
#include "app/program_main.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/backdrop_form.h"
#include "app/chooser_form.h"
#include "app/main_form.h"
#include "app/media_form.h"
#include "app/search_form.h"
#include "platform/application.h"
#include "platform/control_snapshot.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/input_simulation.h"
#include "platform/shell.h"
#include "platform/timer.h"
#include "program_folder.h"

namespace {

// Runs the program with a step queued into its message loop; a watchdog ends a run that hangs.
class ProgramMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Application == nullptr) Application = new TApplication();
    Application->Reset();
    platform::SetShellHandler([this](const std::string& path) {
      launched_.push_back(path);
      return true;
    });
    platform::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
    folder_.WriteDrive("quellwick.ini", "[Book]\r\nLink0=Mark;7;\\b\\index1.htm\r\n");
  }
  void TearDown() override {
    // Both handlers capture this, so they are removed before the fixture is destroyed.
    platform::SetShellHandler(nullptr);
    platform::SetMessageHandler(nullptr);
    Application->Reset();
  }

  // The argument is a whole line of config.ini; an empty one leaves the ExtensionApp key out. The
  // book name matches the section of the bookmarks file written in SetUp.
  void Config(const std::string& extension) {
    folder_.Write("config.ini", "[common]\r\nNamed=Book\r\n" + extension + "\r\n");
  }

  // The step must bring the program to an end itself, by closing a window, pressing a button or
  // terminating; otherwise the watchdog fails the test after 5000 ms.
  void Run(std::function<void()> step) {
    TTimer watchdog;
    watchdog.SetInterval(5000);
    watchdog.OnTimer = [&](TObject*) {
      ADD_FAILURE() << "the program did not end";
      watchdog.SetEnabled(false);
      // Terminate alone leaves the chooser up, as
      // ASecondInstanceKeepsItsChooserUntilAButtonIsPressed checks, so Form5 is disabled as well.
      if (Form5 != nullptr) Form5->SetEnabled(false);
      Application->Terminate();
    };
    watchdog.SetEnabled(true);
    // Queued before the call, because ProgramMain returns only when the program is over.
    platform::PostCall(std::move(step));
    EXPECT_EQ(ProgramMain(), 0);
    EXPECT_EQ(MainForm, nullptr);
  }

  // The bookmarks file after the run: the one bookmark written back.
  bool MarksRewritten() {
    // Proves a write only if the step has removed the file first, since SetUp puts the same bytes
    // there.
    return TProgramFolder::Read(folder_.Drive() / "quellwick.ini") ==
           "[Book]\r\nLink0=Mark;7;\\b\\index1.htm\r\n";
  }

  TProgramFolder folder_;
  std::vector<std::string> launched_;
  std::vector<std::string> messages_;
};

TEST_F(ProgramMainTest, ReaderRoadShowsTheBackdropAndTheMainWindow) {
  for (const char* extension : {"", "ExtensionApp=Error"}) {
    Config(extension);
    // SetUp runs once for both passes, so the state left by the first run is cleared here.
    Application->Reset();
    // A failed ASSERT inside the step leaves only the lambda, so this flag tells whether the
    // checks ran to their end.
    bool checked = false;
    Run([&] {
      // The five windows, main window first; it is the application's main window.
      ASSERT_GE(Application->Forms().size(), 5u);
      const std::vector<TForm*> made(Application->Forms().begin(),
                                     Application->Forms().begin() + 5);
      EXPECT_EQ(made, (std::vector<TForm*>{MainForm, Form5, FormBG, MediaForm, SearchForm}));
      EXPECT_EQ(Application->MainForm(), MainForm);
      EXPECT_TRUE(FormBG->Visible());
      EXPECT_FALSE(FormBG->Enabled());
      EXPECT_GE(FormBG->ClientWidth(), 3000);
      EXPECT_TRUE(MainForm->Visible());
      EXPECT_FALSE(Form5->Visible());
      checked = true;
      std::filesystem::remove(folder_.Drive() / "quellwick.ini");
      MainForm->Close();
    });
    EXPECT_TRUE(checked) << extension;
    EXPECT_TRUE(MarksRewritten()) << extension;
  }
}

TEST_F(ProgramMainTest, ASecondInstanceNeverShowsItsMainWindow) {
  Config("");
  // Set after the Reset in SetUp and before the run, so the program starts with it already off.
  Application->ShowMainForm = false;
  bool mainShown = true;
  Run([&] {
    mainShown = MainForm->Visible();
    // The first instance's answer: the application ends.
    Application->Terminate();
  });
  EXPECT_FALSE(mainShown);
}

TEST_F(ProgramMainTest, ChooserOffersTheBookAndTheCompanionProgram) {
  folder_.Write("config.ini", TProgramFolder::Read(std::string(READER_SOURCE_DIR) +
                                                   "/tests/app/fixtures/companion/config.ini"));
  // Replaces the file from SetUp: its section name is the same bytes as the caption expected on
  // the first button.
  folder_.WriteDrive("quellwick.ini",
                     "[\xD2\xF0\xE0\xE2\xED\xE8\xEA]\r\nLink0=Mark;7;\\b\\index1.htm\r\n");
  Run([&] {
    EXPECT_TRUE(Form5->Visible());
    EXPECT_FALSE(MainForm->Visible());
    EXPECT_FALSE(FormBG->Visible());
    EXPECT_EQ(Form5->ClientWidth(), 400);
    EXPECT_EQ(Form5->ClientHeight(), 171);
    // Centred on the screen, above other windows.
    EXPECT_EQ(Form5->Left(), (Screen->Width() - Form5->Width()) / 2);
    EXPECT_EQ(Form5->Top(), (Screen->Height() - Form5->Height()) / 2);
    EXPECT_EQ(Form5->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form5->FlatSpeedButton1->Caption(), "\xD2\xF0\xE0\xE2\xED\xE8\xEA");
    // "Справочник растений"
    EXPECT_EQ(Form5->FlatSpeedButton2->Caption(),
              "\xD1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA \xF0\xE0\xF1\xF2\xE5\xED\xE8\xE9");
    // Maroon buttons with white frames on the blue picture.
    TBitmap shot;
    platform::SnapshotControl(Form5, &shot);
    // The button's left edge is at x = 16, so 5 pixels in samples its face, while x = 16 itself
    // samples the frame.
    EXPECT_EQ(shot.Canvas()->Pixels(16 + 5, 104 + 5), clMaroon);
    EXPECT_EQ(shot.Canvas()->Pixels(16, 104 + 5), clWhite);
    const TColor below = shot.Canvas()->Pixels(200, 160);
    EXPECT_GT(GetBValue(below), GetRValue(below));
    // Navy under the mouse, maroon again once it leaves.
    platform::SimulateHover(Form5->FlatSpeedButton1);
    platform::SnapshotControl(Form5, &shot);
    EXPECT_EQ(shot.Canvas()->Pixels(16 + 5, 56 + 5), clNavy);
    platform::SimulateLeave(Form5->FlatSpeedButton1);
    platform::SnapshotControl(Form5, &shot);
    EXPECT_EQ(shot.Canvas()->Pixels(16 + 5, 56 + 5), clMaroon);
    std::filesystem::remove(folder_.Drive() / "quellwick.ini");
    // Nothing here closes a window or calls Terminate: the press itself has to end the program.
    Form5->FlatSpeedButton2->Click();
  });
  // The program folder ends in "/" and the configured path follows with its backslash unchanged.
  EXPECT_EQ(launched_,
            (std::vector<std::string>{folder_.Program().string() + "/tools\\companion.sh"}));
  // The main window was never shown, yet the bookmarks are written.
  EXPECT_EQ(TProgramFolder::Read(folder_.Drive() / "quellwick.ini"),
            "[\xD2\xF0\xE0\xE2\xED\xE8\xEA]\r\nLink0=Mark;7;\\b\\index1.htm\r\n");
}

TEST_F(ProgramMainTest, ChooserFirstButtonRunsTheReader) {
  // Any value but exactly "Error" offers the chooser.
  Config("ExtensionApp=error");
  bool readerShown = false;
  Run([&] {
    EXPECT_EQ(Form5->FlatSpeedButton2->Caption(), "error");
    // Looks from a second queued call, which runs after the click below has returned and the
    // reader has taken over from the chooser.
    platform::PostCall([&] {
      readerShown = MainForm->Visible() && FormBG->Visible() && !Form5->Visible();
      EXPECT_FALSE(Form5->Enabled());
      std::filesystem::remove(folder_.Drive() / "quellwick.ini");
      MainForm->Close();
    });
    Form5->FlatSpeedButton1->Click();
  });
  EXPECT_TRUE(readerShown);
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(MarksRewritten());
}

TEST_F(ProgramMainTest, ASecondInstanceKeepsItsChooserUntilAButtonIsPressed) {
  Config("ExtensionApp=Companion;tools\\run.sh");
  Application->ShowMainForm = false;
  bool chooserStayed = false, mainShown = true;
  Run([&] {
    // The first instance's answer arrives while the chooser is up.
    Application->Terminate();
    // Queued behind Terminate, so the chooser is looked at only after its loop has had another
    // turn.
    platform::PostCall([&] {
      chooserStayed = Form5->Visible() && Form5->Enabled();
      Form5->FlatSpeedButton1->Click();
      mainShown = MainForm->Visible();
    });
  });
  EXPECT_TRUE(chooserStayed);
  EXPECT_FALSE(mainShown);
  EXPECT_TRUE(launched_.empty());
}

TEST_F(ProgramMainTest, ClosingTheChooserEndsTheProgram) {
  // Without ";" the whole value is the caption and the path is the program folder itself.
  Config("ExtensionApp=Solo");
  bool mainShown = false;
  Run([&] {
    EXPECT_EQ(Form5->FlatSpeedButton2->Caption(), "Solo");
    EXPECT_EQ(Form5->CompanionPath, MainForm->AppDir);
    std::filesystem::remove(folder_.Drive() / "quellwick.ini");
    platform::SimulateWindowClose(Form5);
    mainShown = MainForm->Visible();
  });
  EXPECT_FALSE(mainShown);
  EXPECT_TRUE(launched_.empty());
  EXPECT_TRUE(MarksRewritten());
}

TEST_F(ProgramMainTest, CompanionOutsideTheProgramFolderIsRefused) {
  Config("ExtensionApp=Shell;..\\..\\bin\\sh");
  // The refused press is also the only thing that can end this run before the watchdog fails it.
  Run([&] { Form5->FlatSpeedButton2->Click(); });
  EXPECT_TRUE(launched_.empty());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("..\\..\\bin\\sh"), std::string::npos);
}

TEST(PathStaysInside, RefusesWaysOut) {
  // Both slashes separate folders, and no step may climb above the start. "a/b/../c.sh" goes down
  // two, up one and down again, so it stays inside; "a\..\..\x" is one level above after its
  // second "..". Rooted, server and drive paths are refused outright, while the empty path is the
  // folder itself.
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {{"tools\\run.exe", true}, {"a/b/../c.sh", true},    {"", true},
               {".\\x", true},           {"..\\x", false},         {"a\\..\\..\\x", false},
               {"/bin/sh", false},       {"\\\\server\\x", false}, {"c:\\windows\\x", false},
               {"a/../../x", false}};
  for (const Case& c : cases) EXPECT_EQ(PathStaysInside(c.path), c.inside) << c.path;
}

}  // namespace
