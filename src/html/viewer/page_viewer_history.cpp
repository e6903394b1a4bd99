// History, visited links and file names: the least that page loading needs;
// moving through the history and visited links come with link following.
#include <algorithm>

#include "html/core/path_helpers.h"
#include "html/viewer/page_viewer.h"
#include "platform/files.h"

void TPageViewer::PushHistory(const std::string& Name, const std::string& Title,
                              TViewPosition Position, TPageKind Kind) {
  if (history_max_count_ < 1 || page_file_name_.empty()) return;
  if (Name == page_file_name_ && Kind == page_kind_ && Position == ViewPosition()) return;
  if (history_files_.Count() > 0 && !Name.empty()) {
    history_files_.SetStrings(history_pos_, Name);
    history_titles_.SetStrings(history_pos_, Title);
    history_positions_[history_pos_] = {Position, Kind};
    for (int i = 0; i < history_pos_; ++i) {
      history_files_.Delete(0);
      history_titles_.Delete(0);
      history_positions_.erase(history_positions_.begin());
    }
  }
  history_pos_ = 0;
  history_files_.Insert(0, page_file_name_);
  history_titles_.Insert(0, page_title_);
  history_positions_.insert(history_positions_.begin(), {ViewPosition(), page_kind_});
  if (history_files_.Count() > history_max_count_) {
    history_files_.Delete(history_max_count_);
    history_titles_.Delete(history_max_count_);
    history_positions_.erase(history_positions_.begin() + history_max_count_);
  }
  if (OnHistoryChange) OnHistoryChange(this);
}

void TPageViewer::EmptyHistory() {
  const bool had = history_files_.Count() > 0;
  history_files_.Clear();
  history_titles_.Clear();
  history_positions_.clear();
  history_pos_ = 0;
  if (had && OnHistoryChange) OnHistoryChange(this);
}

void TPageViewer::SetHistoryMaxCount(int Value) {
  if (Value < 0 || Value == history_max_count_) return;
  if (Value < history_max_count_) EmptyHistory();
  history_max_count_ = Value;
}

void TPageViewer::SetHistoryPos(int I) {
  if (I == history_pos_ || I < 0 || I >= history_files_.Count() || processing_ ||
      firing_processing_ > 0) {
    return;
  }
  if (!page_file_name_.empty()) {
    history_files_.SetStrings(history_pos_, page_file_name_);
    history_titles_.SetStrings(history_pos_, page_title_);
    history_positions_[history_pos_] = {ViewPosition(), page_kind_};
  }
  const PositionObj entry = history_positions_[I];
  const std::string file = history_files_[I];
  if (file != page_file_name_ || entry.PageKind != page_kind_) LoadPageFile(file, entry.PageKind);
  SetViewPosition(entry.ScrollPosition);
  history_pos_ = I;
  if (OnHistoryChange) OnHistoryChange(this);
}

// Visited links are not kept yet; links keep their plain look.
void TPageViewer::MarkVisitedLinks() {}

void TPageViewer::RecordVisitedLink(const std::string&) {}

void TPageViewer::SetVisitedMaxCount(int Value) {
  visited_max_count_ = std::max(Value, 0);
}

std::string TPageViewer::ResolveFileName(const std::string& Reference) {
  // Relative to the shown page's folder; the full rules come with link following.
  const std::string r = TrimBlanks(Reference);
  // Drive letters and network names lead out of the book: no file.
  if (platform::IsDriveOrUncPath(FileUrlToPath(r))) return std::string();
  const bool absolute = !r.empty() && (r[0] == '/' || r[0] == '\\');
  if (absolute || page_file_name_.empty()) return ExpandFileName(r);
  return ExpandFileName(ExtractFilePath(page_file_name_) + r);
}
