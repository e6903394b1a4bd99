// Following a clicked link (an anchor of the shown page, another page, a picture) and
// turning the references of a page into the names of files.
#include <string>

#include "html/core/path_helpers.h"
#include "html/viewer/page_viewer.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace {

constexpr size_t kMaxAnchorLength = 255;

bool IsPageExtension(const std::string& Ext) {
  return Ext == ".HTM" || Ext == ".HTML";
}

bool IsPictureExtension(const std::string& Ext) {
  return Ext == ".BMP" || Ext == ".GIF" || Ext == ".JPG" || Ext == ".JPEG" || Ext == ".PNG";
}

// The name as the disk has it, so that one file is known by one name.
std::string OnDisk(const std::string& Name) {
  return platform::ResolvePath(ExpandFileName(Name));
}

std::string WithoutTrailingDelimiter(std::string Folder) {
  if (!Folder.empty() && (Folder.back() == '/' || Folder.back() == '\\')) Folder.pop_back();
  return Folder;
}

}  // namespace

bool TPageViewer::FireHotSpotClick() {
  bool handled = false;
  if (OnHotSpotClick) OnHotSpotClick(this, active_url_, handled);
  return handled;
}

void TPageViewer::FollowClickedLink(const std::string& Url, const std::string& Target) {
  active_url_ = Url;
  active_target_ = Target;
  FollowHotSpot();
}

void TPageViewer::FollowHotSpot() {
  if (FireHotSpotClick()) return;
  const TViewPosition kept = ViewPosition();
  const std::string url = active_url_;
  if (!url.empty() && url[0] == '#') {
    if (GoToAnchor(url)) {
      PushHistory(page_file_name_, page_title_, kept, page_kind_);
      RecordVisitedLink(page_file_name_ + url);
    }
    return;
  }
  const size_t hash = url.find('#');
  const std::string reference = url.substr(0, hash);
  const std::string anchor =
      hash == std::string::npos ? std::string() : url.substr(hash, kMaxAnchorLength);
  const std::string name = ResolveFileName(reference);
  if (name.empty()) return;
  const std::string ext = platform::UpperCase1251(ExtractFileExt(name)).substr(0, 5);
  if (IsPageExtension(ext)) {
    if (name != page_file_name_) {
      OpenPage(name + anchor);
      // Not recorded when the load was refused (a page still loading).
      if (page_file_name_ == name) RecordVisitedLink(name + anchor);
    } else if (GoToAnchor(anchor)) {
      PushHistory(page_file_name_, page_title_, kept, pkHtml);
      RecordVisitedLink(name + anchor);
    }
  } else if (IsPictureExtension(ext)) {
    OpenImagePage(name);
  }
}

std::string TPageViewer::ResolveFileName(const std::string& Reference) {
  const std::string reference = TrimBlanks(Reference);
  const std::string path = FileUrlToPath(reference);
  // Another drive, a network share or a web address lead out of the book: no file.
  if (platform::IsDriveOrUncPath(path)) return std::string();
  const std::string folder = page_file_name_.empty() ? IncludeTrailingPathDelimiter(GetCurrentDir())
                                                     : ExtractFilePath(page_file_name_);
  // A name from the root stays below the server root, or else below the page's folder,
  // never anywhere else on the disk.
  if (!path.empty() && path[0] == '\\') {
    const std::string root = server_root_.empty() ? WithoutTrailingDelimiter(folder) : server_root_;
    return OnDisk(ResolveRootedPath(reference, root));
  }
  if (platform::SameText1251(base_, "DosPath")) return path;
  if (!base_.empty()) {
    std::string base = FileUrlToPath(base_);
    if (platform::IsDriveOrUncPath(base)) return std::string();
    if (!base.empty() && base[0] == '\\')
      base = ResolveRootedPath(base_, WithoutTrailingDelimiter(folder));
    else if (!base.empty() && base[0] != '/')
      base = folder + base;
    return OnDisk(base + path);
  }
  return OnDisk(folder + path);
}
