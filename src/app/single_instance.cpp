#include "app/single_instance.h"

#include <unistd.h>

#include <chrono>

#include "app/main_form.h"
#include "platform/forms.h"
#include "platform/single_instance.h"

namespace {

TSingleInstance* TheGuard = nullptr;

}  // namespace

TSingleInstance::TSingleInstance(const std::string& Folder, const std::string& Display)
    : channel_(std::make_unique<platform::TInstanceChannel>(
          kInstanceMessageName, Folder, Display.empty() ? platform::DisplayName() : Display)) {
  SuppressMainForm = [] {
    if (Application != nullptr) Application->ShowMainForm = false;
  };
  RestoreAndRaise = [] {
    if (Application == nullptr) return;
    if (Application->Minimized()) {
      if (MainForm != nullptr) MainForm->SetWindowState(wsNormal);
      Application->Restore();
    }
    // The second instance cannot raise our window from outside: we come up ourselves.
    Application->BringToFront();
  };
  MainWindowId = [] { return int64_t(getpid()); };
  TerminateApp = [] {
    if (Application != nullptr) Application->Terminate();
  };
}

TSingleInstance::~TSingleInstance() {
  Release();
}

void TSingleInstance::CheckPreviousInstance() {
  HookApplicationWindow();
  if (channel_->MutexExists()) {
    second_ = true;
    AskFirstInstance();
  } else {
    CreateInstanceMutex();
  }
}

void TSingleInstance::HookApplicationWindow() {
  channel_->OnMessage = [this](int Code, int64_t Param, int64_t From) {
    InstanceWindowProc(Code, Param, From);
  };
}

void TSingleInstance::CreateInstanceMutex() {
  // A failure is not reported: the reader then runs without the guard.
  channel_->CreateMutex();
}

void TSingleInstance::AskFirstInstance() {
  if (channel_->Broadcast(QueryHandle, int64_t(getpid()))) {
    asking_ = true;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kInstanceAnswerMs);
    for (auto now = std::chrono::steady_clock::now(); !answered_ && now < until;
         now = std::chrono::steady_clock::now()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
      channel_->WaitForMessage(int(left.count()) + 1);
    }
    asking_ = false;
    if (answered_) return;
  }
  // Nobody answered in time (still starting, stopped or hung): this one goes on as the first
  // and takes the messages of later starts; a late answer can no longer end it.
  second_ = false;
  channel_->TakeOver();
}

void TSingleInstance::InstanceWindowProc(int Code, int64_t Param, int64_t From) {
  switch (Code) {
    case QueryHandle:
      if (second_) return;  // Only the first instance answers.
      if (RestoreAndRaise) RestoreAndRaise();
      channel_->Post(From, ReplyHandle, MainWindowId ? MainWindowId() : 0);
      break;
    case ReplyHandle:
      // Only the instance that asked hands over, and only before it has shown anything.
      if (!second_ || !asking_ || answered_) return;
      answered_ = true;
      if (SuppressMainForm) SuppressMainForm();
      if (TerminateApp) TerminateApp();
      break;
    default:
      break;
  }
}

void TSingleInstance::Release() {
  if (channel_) channel_->Close();
}

void InitSingleInstance() {
  if (TheGuard != nullptr) return;
  // The answer may end this instance before its windows are made: the application object
  // that takes the ending must exist by then.
  if (Application == nullptr) Application = new TApplication();
  TheGuard = new TSingleInstance();
  TheGuard->CheckPreviousInstance();
}

void ReleaseSingleInstance() {
  delete TheGuard;
  TheGuard = nullptr;
}
