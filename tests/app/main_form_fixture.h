#pragma once
// A main window on a program folder and a per-user folder of the test's own, with the
// messages it shows collected instead of shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "platform/dialogs.h"
#include "program_folder.h"

class MainFormFixture : public ::testing::Test {
 protected:
  MainFormFixture() {
    platform::SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
  }
  ~MainFormFixture() override {
    form_.reset();
    MainForm = nullptr;
    platform::SetMessageHandler(nullptr);
  }
  // A new main window in place of the last one.
  void Start() {
    form_.reset();
    form_ = std::make_unique<TMainForm>();
    MainForm = form_.get();
  }

  TProgramFolder folder_;
  std::vector<std::string> messages_;
  std::unique_ptr<TMainForm> form_;
};
