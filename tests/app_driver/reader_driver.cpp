// The reader with a scripted user, for tests that run it as a process and kill it: it starts
// as the reader does (single-instance guard, the five windows, the message loop) on the
// program folder it is given, then acts as told.
//
//   reader_driver <program folder> add <book> <entry>... [wait | kill-at-close <step>]
//       opens the book, shows each contents entry and adds it as a bookmark, prints "added",
//       then keeps running until killed (wait) or closes the main window and kills itself at
//       that step of writing the bookmarks file (see platform::TReplaceStep).
//   reader_driver <program folder> list
//       prints the bookmarks read at start, one name per line, then "end", and closes.
//   reader_driver <program folder> follow <book> <entry> <scroll y> <link>
//       opens the book's entry, scrolls to that position and, two seconds later, follows the
//       link as a click on it would; it keeps running, printing "shown <file> <y>" whenever the page or its
//       position changes (the history keys move them), until killed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/program_main.h"
#include "app/single_instance.h"
#include "html/viewer/page_viewer.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/handler_guard.h"
#include "platform/locations.h"
#include "platform/timer.h"

namespace {

void Choose(TListBox* list, const std::string& entry) {
  list->SetItemIndex(list->Items()->IndexOf(entry));
  if (list->ItemIndex() < 0) {
    std::fprintf(stderr, "no entry %s among", entry.c_str());
    for (int k = 0; k < list->Count(); ++k)
      std::fprintf(stderr, " [%s]", list->Items()->Strings(k).c_str());
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  list->OnClick(list);
}

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::SetAppFolder(args[0]);
  platform::KeepDevicePixels();
  platform::InitApplication(argc, argv);
  InitSingleInstance();
  // Message boxes would wait for a user: they are written out instead.
  platform::SetMessageHandler([](const std::string& text) { Say("message: " + text); });
  platform::PostCall([args] {
    TMainForm* form = MainForm;
    if (args[1] == "list") {
      for (int k = 0; k < form->DesignListBox4->Count(); ++k)
        Say(form->DesignListBox4->Items()->Strings(k));
      Say("end");
      form->Close();
      return;
    }
    if (args[1] == "follow" && args.size() >= 6) {
      Choose(form->ListBoxContent, args[2]);
      Choose(form->ListBoxContent, args[3]);
      TPageViewer* viewer = form->PageViewer1;
      viewer->ScrollToY(std::atoi(args[4].c_str()));
      // Lives as long as the process, which is killed. The link is followed two seconds
      // on, so that the page before can be looked at.
      auto* watch = new TTimer;
      static std::string last;
      static int ticks = 0;
      watch->SetInterval(100);
      watch->OnTimer = [viewer, link = args[5]](TObject*) {
        if (++ticks == 20) platform::CallGuarded([&] { viewer->FollowClickedLink(link, ""); });
        const std::string now = viewer->PageFileName() + " " + std::to_string(viewer->ScrollY());
        if (now != last) Say("shown " + now);
        last = now;
      };
      return;
    }
    size_t i = 3;
    Choose(form->ListBoxContent, args[2]);
    for (; i < args.size() && args[i] != "wait" && args[i] != "kill-at-close"; ++i) {
      Choose(form->ListBoxContent, args[i]);
      form->AddBookMark();
    }
    Say("added");
    if (i < args.size() && args[i] == "kill-at-close" && i + 1 < args.size()) {
      const int step = std::atoi(args[i + 1].c_str());
      platform::SetReplaceStepHook([step](platform::TReplaceStep s) {
        if (int(s) == step) ::raise(SIGKILL);
      });
      form->Close();
    }
  });
  const int code = ProgramMain();
  ReleaseSingleInstance();
  return code;
}
