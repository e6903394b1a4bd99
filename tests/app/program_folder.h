#pragma once
// A program folder and a drive root of a test's own, in temporary folders: the reader's
// windows read config.ini and the books from the one and write the bookmarks to the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/locations.h"

class TProgramFolder {
 public:
  TProgramFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            (std::string("reader_app_") + info->test_suite_name() + "_" + info->name() + "_" +
             std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(Program());
    std::filesystem::create_directories(Drive());
    oldCwd_ = std::filesystem::current_path();
    setenv("READER_DRIVE_ROOT", Drive().c_str(), 1);
    platform::SetAppFolder(Program().string() + "/");
    platform::ClearPathCache();
  }
  ~TProgramFolder() {
    std::filesystem::current_path(oldCwd_);
    platform::SetAppFolder("");
    unsetenv("READER_DRIVE_ROOT");
    std::filesystem::remove_all(root_);
    platform::ClearPathCache();
  }

  std::filesystem::path Program() const { return root_ / "program"; }
  std::filesystem::path Drive() const { return root_ / "drive"; }

  // Writes bytes to a file below the program folder (folders are made).
  void Write(const std::string& relative, const std::string& bytes) const {
    WriteAt(Program() / relative, bytes);
  }
  void WriteDrive(const std::string& relative, const std::string& bytes) const {
    WriteAt(Drive() / relative, bytes);
  }
  void MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(Program() / relative);
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every file below a folder, as paths relative to it.
  static std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), folder).string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  static void WriteAt(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    platform::ClearPathCache();
  }
  std::filesystem::path root_;
  std::filesystem::path oldCwd_;
};
