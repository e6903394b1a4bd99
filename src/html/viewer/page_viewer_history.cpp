// The history of shown pages with their reading positions, and the visited links.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "html/document/font_runs.h"
#include "html/viewer/page_viewer.h"
#include "platform/code_page.h"

// Keeps two most-recent-first lists for the viewer: the shown pages with title, kind and reading
// position, and the link targets followed. Three parallel containers hold the page history, so
// each insert, delete or rewrite must hit all three at the same index, with history_pos_ marking
// the entry on show. PushHistory takes the page being left as arguments and reads the new one from
// the members, so it has to run once those describe the new page. Moving through the history
// reloads a page only when file or kind differs. Visited targets are compared as absolute URLs
// without regard to case.
void TPageViewer::PushHistory(const std::string& Name, const std::string& Title,
                              TViewPosition Position, TPageKind Kind) {
  if (history_max_count_ < 1 || page_file_name_.empty()) return;
  if (Name == page_file_name_ && Kind == page_kind_ && Position == ViewPosition()) return;
  if (history_files_.Count() > 0 && !Name.empty()) {
    history_files_.SetStrings(history_pos_, Name);
    history_titles_.SetStrings(history_pos_, Title);
    history_positions_[history_pos_] = {Position, Kind};
    // Entries newer than the page being left are dropped: with D opened from B in [C, B, A] at
    // position 1, C goes and the list becomes [D, B, A].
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
  // Removing one entry is enough, because a call adds at most one and lowering the limit empties
  // the lists.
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

// Lowering the limit discards the whole history, even entries that would still fit; raising it
// keeps them. At 0 PushHistory records nothing.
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
  // Saves where the reader is now, so that coming back to this entry restores it.
  if (!page_file_name_.empty()) {
    history_files_.SetStrings(history_pos_, page_file_name_);
    history_titles_.SetStrings(history_pos_, page_title_);
    history_positions_[history_pos_] = {ViewPosition(), page_kind_};
  }
  // Copied out before the load, so the values do not depend on the lists staying unchanged during
  // it.
  const PositionObj entry = history_positions_[I];
  const std::string file = history_files_[I];
  if (file != page_file_name_ || entry.PageKind != page_kind_) LoadPageFile(file, entry.PageKind);
  SetViewPosition(entry.ScrollPosition);
  // Set only after the load, so an exception from it leaves the index on the old entry.
  history_pos_ = I;
  if (OnHistoryChange) OnHistoryChange(this);
}

// ---------------------------------------------------------------- visited links

std::string TPageViewer::AbsoluteLinkUrl(const std::string& Url) {
  // The page path in front keeps equal anchor names of different pages apart.
  if (!Url.empty() && Url[0] == '#') return page_file_name_ + Url;
  return ResolveFileName(Url);
}

void TPageViewer::RecordVisitedLink(const std::string& Target) {
  if (visited_max_count_ == 0) return;
  if (visited_.Count() > 0 && platform::SameText1251(visited_[0], Target)) return;
  int at = -1;
  for (int i = 1; i < visited_.Count() && at < 0; ++i)
    if (platform::SameText1251(visited_[i], Target)) at = i;
  // A known target is only taken out here and put back in front below, without a pass over the
  // link runs.
  if (at >= 0) {
    visited_.Delete(at);
  } else if (document_->LinkRuns) {
    bool changed = false;
    // Pieces of one link share their URL: each URL is resolved once.
    std::unordered_map<std::string, bool> matches;
    for (TFontObj* run : *document_->LinkRuns) {
      const std::string& url = run->LinkUrlText();
      if (url.empty()) continue;
      auto found = matches.find(url);
      if (found == matches.end())
        found = matches.emplace(url, platform::SameText1251(AbsoluteLinkUrl(url), Target)).first;
      if (found->second && !run->IsVisited) {
        run->ApplyVisitedState(true);
        changed = true;
      }
    }
    if (changed) Invalidate();
  }
  visited_.Insert(0, Target);
  while (visited_.Count() > visited_max_count_) visited_.Delete(visited_.Count() - 1);
}

void TPageViewer::MarkVisitedLinks() {
  if (visited_max_count_ == 0 || visited_.Count() == 0 || !document_->LinkRuns) return;
  std::unordered_set<std::string> visited;
  // Upper-casing both sides turns the case-blind comparison into one set lookup per distinct URL.
  for (int i = 0; i < visited_.Count(); ++i) visited.insert(platform::UpperCase1251(visited_[i]));
  std::unordered_map<std::string, bool> matches;
  for (TFontObj* run : *document_->LinkRuns) {
    const std::string& url = run->LinkUrlText();
    auto found = matches.find(url);
    if (found == matches.end()) {
      const bool match = visited.count(platform::UpperCase1251(AbsoluteLinkUrl(url))) > 0;
      found = matches.emplace(url, match).first;
    }
    if (found->second) run->ApplyVisitedState(true);
  }
}

void TPageViewer::SetVisitedMaxCount(int Value) {
  Value = std::max(Value, 0);
  if (Value == visited_max_count_) return;
  visited_max_count_ = Value;
  if (Value > 0) {
    while (visited_.Count() > Value) visited_.Delete(visited_.Count() - 1);
    return;
  }
  // A limit of 0, which negative values also become, forgets all targets and takes the visited
  // look off every link.
  visited_.Clear();
  if (document_->LinkRuns)
    for (TFontObj* run : *document_->LinkRuns) run->ApplyVisitedState(false);
  Invalidate();
}
