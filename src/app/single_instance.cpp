#include "app/single_instance.h"

#include <unistd.h>

#include "app/main_form.h"
#include "platform/forms.h"
#include "platform/single_instance.h"

namespace {

TSingleInstance* TheGuard = nullptr;

}  // namespace

TSingleInstance::TSingleInstance(const std::string& Folder)
    : channel_(std::make_unique<platform::TInstanceChannel>(kInstanceMessageName, Folder)) {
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
  // Only a first instance that can be reached takes over; otherwise this one shows itself.
  if (channel_->Broadcast(QueryHandle, int64_t(getpid())) && SuppressMainForm) SuppressMainForm();
}

void TSingleInstance::InstanceWindowProc(int Code, int64_t Param, int64_t From) {
  switch (Code) {
    case QueryHandle:
      if (second_) return;  // Only the first instance answers.
      if (RestoreAndRaise) RestoreAndRaise();
      channel_->Post(From, ReplyHandle, MainWindowId ? MainWindowId() : 0);
      break;
    case ReplyHandle:
      // Only the instance that asked hands over.
      if (second_ && TerminateApp) TerminateApp();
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
  TheGuard = new TSingleInstance();
  TheGuard->CheckPreviousInstance();
}

void ReleaseSingleInstance() {
  delete TheGuard;
  TheGuard = nullptr;
}
