/*
 * Reads and edits INI files while keeping comments, blank lines and order, with section and key
 * names matched without regard to case in windows-1251. One class works on the file itself: reads
 * and edits go through Refresh, which reloads the lines when the file's time or size has changed,
 * and edits are written by Save at once. The other reads the file once, indexes sections and keys,
 * and leaves the disk alone until UpdateFile. Both use the same line parsing, take the first of
 * duplicate names, and refuse to write over a file that exists but couldn't be read.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <string_view>

#include "platform/code_page.h"
#include "platform/files.h"

namespace {

// An INI file larger than this is taken as empty rather than read whole.
constexpr qint64 kMaxIniBytes = 8 * 1024 * 1024;

bool SameText(const std::string& a, const std::string& b) {
  return platform::SameText1251(a, b);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A section header "[name]" after leading blanks; Name gets the trimmed name.
bool ParseHeader(const std::string& line, std::string& Name) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i >= line.size() || line[i] != '[') return false;
  size_t close = line.find(']', i + 1);
  // "[ Main ] x" gives "Main". A missing "]" is accepted and the rest of the line is the name, so
  // "[Main" opens the same section.
  Name = Trim(line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1));
  return true;
}

bool IsComment(const std::string& line) {
  std::string t = Trim(line);
  return t.empty() || t[0] == ';';
}

// Key of a key line: the text before "=" (or the whole line), trimmed.
std::string KeyOf(const std::string& line) {
  size_t eq = line.find('=');
  return Trim(eq == std::string::npos ? line : line.substr(0, eq));
}

std::string ValueOf(const std::string& line) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return std::string();
  // The first "=" splits the line, so "a=b=c" has the value "b=c". One pair of matching quotes is
  // removed after the trim, which lets a quoted value keep its outer blanks; a lone quote mark
  // stays.
  std::string v = Trim(line.substr(eq + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// Splits a file's bytes into lines (CR LF, LF or a lone CR ends one; a last line without an
// end counts when it is not empty); CrLf tells whether the first line end is CR LF.
std::vector<std::string> SplitLines(std::string_view bytes, bool& CrLf) {
  std::vector<std::string> lines;
  const size_t lf = bytes.find('\n');
  CrLf = lf == std::string_view::npos || (lf > 0 && bytes[lf - 1] == '\r');
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

// The name on disk: windows-1251 bytes become the disk's names, backslashes and case resolved.
QString NativeName(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(platform::ResolveToDisk(name)));
}

}  // namespace

TIniFile::TIniFile(const std::string& FileName) : FileName_(FileName) {}

void TIniFile::Refresh() {
  QFileInfo info(NativeName(FileName_));
  // QFileInfo may otherwise answer from stored values and hide a change on disk.
  info.setCaching(false);
  const int64_t stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
  const int64_t size = info.exists() ? info.size() : -1;
  // A missing file has -1 for both values, so its absence is remembered too and the file is loaded
  // once it appears.
  if (Loaded_ && stamp == Stamp_ && size == Size_) return;
  Loaded_ = true;
  Stamp_ = stamp;
  Size_ = size;
  Lines_.clear();
  CrLf_ = true;
  // A file that is there but cannot be read whole must not be overwritten by a write.
  Unreadable_ = info.exists();
  if (!info.isFile() || info.size() > kMaxIniBytes) return;
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly)) return;
  // Cleared once the file is open: a directory, a file over the limit or one that won't open has
  // returned by now with the mark set.
  Unreadable_ = false;
  const QByteArray bytes = file.read(kMaxIniBytes);
  Lines_ = SplitLines(std::string_view(bytes.constData(), size_t(bytes.size())), CrLf_);
}

bool TIniFile::Save() {
  if (Unreadable_) {
    // The caller has already edited Lines_; with Loaded_ cleared the next Refresh reads again and
    // that edit is dropped.
    Loaded_ = false;
    return false;
  }
  QByteArray out;
  const char* eol = CrLf_ ? "\r\n" : "\n";
  for (const std::string& line : Lines_) {
    out.append(line.data(), static_cast<qsizetype>(line.size()));
    out.append(eol);
  }
  // What is on disk counts: after a failed write the next read loads it again.
  Loaded_ = false;
  if (!platform::ReplaceFileBytes(FileName_, out.toStdString())) return false;
  Loaded_ = true;
  // Takes the stamp of the file just written, or the next Refresh would see our own write as an
  // outside change.
  QFileInfo info(NativeName(FileName_));
  info.setCaching(false);
  Stamp_ = info.lastModified().toMSecsSinceEpoch();
  Size_ = info.size();
  return true;
}

int TIniFile::FindSection(const std::string& Section) const {
  std::string name;
  for (size_t i = 0; i < Lines_.size(); ++i) {
    if (ParseHeader(Lines_[i], name) && SameText(name, Section)) return static_cast<int>(i);
  }
  return -1;
}

int TIniFile::SectionEnd(int Header) const {
  std::string name;
  size_t i = static_cast<size_t>(Header) + 1;
  while (i < Lines_.size() && !ParseHeader(Lines_[i], name)) ++i;
  return static_cast<int>(i);
}

// A line without "=" matches by its whole text and then reads as an empty value. Of duplicate keys
// the first is found.
int TIniFile::FindKey(int Header, const std::string& Ident) const {
  const int end = SectionEnd(Header);
  for (int i = Header + 1; i < end; ++i) {
    const std::string& line = Lines_[static_cast<size_t>(i)];
    if (!IsComment(line) && SameText(KeyOf(line), Ident)) return i;
  }
  return -1;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) {
  Refresh();
  const int header = FindSection(Section);
  if (header < 0) return Default;
  const int key = FindKey(header, Ident);
  if (key < 0) return Default;
  return ValueOf(Lines_[static_cast<size_t>(key)]);
}

// Takes an optional sign and then decimal or "0x" digits, with blanks around them allowed. One
// foreign character refuses the whole text, and Value is left alone on failure.
bool TIniFile::TextToInteger(const std::string& Text, int& Value) {
  std::string t = Trim(Text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int base = 10;
  if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    v = v * base + d;
    // Hexadecimal spans the full 32 bits, as the class library reads it.
    if (v > (base == 16 ? int64_t{0xFFFFFFFF} : int64_t{INT_MAX} + 1)) return false;
  }
  // "0xFFFFFFFF" becomes -1. For decimals the loop lets 2147483648 through, one past INT_MAX, so
  // that "-2147483648" is accepted; without the minus it is refused here.
  if (base == 16) {
    v = static_cast<int32_t>(static_cast<uint32_t>(v));
  } else if (!negative && v > INT_MAX) {
    return false;
  }
  Value = static_cast<int>(negative ? -v : v);
  return true;
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
  int v;
  // A missing key reads as empty text, which is no number, so missing, empty and malformed values
  // all give Default.
  return TextToInteger(ReadString(Section, Ident, std::string()), v) ? v : Default;
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  // Words are no numbers, so "true" gives Default; a number other than 0 is true.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

// Refresh comes first so that an edit builds on what is on disk now. The value goes in as it is,
// while ValueOf trims and unquotes: outer blanks last through a read if the caller adds quotes.
bool TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
  Refresh();
  const std::string line = Ident + "=" + Value;
  const int header = FindSection(Section);
  if (header < 0) {
    Lines_.push_back("[" + Section + "]");
    Lines_.push_back(line);
    return Save();
  }
  const int key = FindKey(header, Ident);
  if (key >= 0) {
    Lines_[static_cast<size_t>(key)] = line;
    return Save();
  }
  // A new key goes after the section's last non-blank line.
  int at = SectionEnd(header);
  while (at > header + 1 && Trim(Lines_[static_cast<size_t>(at - 1)]).empty()) --at;
  // With the header at 0, keys at 1 and 2, a blank at 3 and the next header at 4, the new key goes
  // in at 3, ahead of the blank.
  Lines_.insert(Lines_.begin() + at, line);
  return Save();
}

bool TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  return WriteString(Section, Ident, std::to_string(Value));
}

bool TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  return WriteString(Section, Ident, Value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& Section) {
  Refresh();
  return FindSection(Section) >= 0;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
  Refresh();
  const int header = FindSection(Section);
  return header >= 0 && FindKey(header, Ident) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& Section) {
  std::vector<std::string> keys;
  for (const std::string& line : ReadSectionLines(Section)) keys.push_back(KeyOf(line));
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() {
  Refresh();
  std::vector<std::string> names;
  std::string name;
  for (const std::string& line : Lines_) {
    if (ParseHeader(line, name)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> TIniFile::ReadSectionLines(const std::string& Section) {
  Refresh();
  std::vector<std::string> lines;
  const int header = FindSection(Section);
  if (header < 0) return lines;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const std::string& line = Lines_[static_cast<size_t>(i)];
    if (!IsComment(line)) lines.push_back(line);
  }
  return lines;
}

// A key or section that isn't there counts as deleted: true, with no write. Of duplicates the
// first goes, and the next one is then what reads find.
bool TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  Refresh();
  const int header = FindSection(Section);
  if (header < 0) return true;
  const int key = FindKey(header, Ident);
  if (key < 0) return true;
  Lines_.erase(Lines_.begin() + key);
  return Save();
}

bool TIniFile::EraseSection(const std::string& Section) {
  Refresh();
  const int header = FindSection(Section);
  if (header < 0) return true;
  Lines_.erase(Lines_.begin() + header, Lines_.begin() + SectionEnd(header));
  return Save();
}

// ---------------------------------------------------------------- TMemIniFile

TMemIniFile::TMemIniFile(const std::string& FileName) : FileName_(FileName) {
  std::string bytes;
  if (platform::ReadFileBytes(FileName_, kMaxIniBytes, bytes)) {
    SetText(bytes);
    return;
  }
  SetText(std::string());
  // Missing is fine (the first write makes it); there but unreadable is not.
  QFileInfo info(NativeName(FileName_));
  // Set after SetText, which marks the file readable. A link whose target is gone fails exists()
  // but is still a link, so it is kept from being written over.
  Readable_ = !info.exists() && !info.isSymLink();
}

// Rebuilds lines and index together. ByName_ holds pointers into Sections_ and Keys holds
// iterators into Lines, so both containers must keep these valid while they grow.
void TMemIniFile::SetText(const std::string& Bytes) {
  Sections_.clear();
  ByName_.clear();
  Readable_ = true;
  Sections_.emplace_back();  // the lines before the first header
  TSection* current = &Sections_.back();
  std::string name;
  for (std::string& line : SplitLines(Bytes, CrLf_)) {
    if (ParseHeader(line, name)) {
      Sections_.emplace_back();
      current = &Sections_.back();
      current->HasHeader = true;
      // try_emplace keeps the first section of a name; a later one stays in Text but isn't found
      // by name.
      ByName_.try_emplace(platform::UpperCase1251(name), current);
      current->Lines.push_back(std::move(line));
      continue;
    }
    // Worked out before the move, after which line no longer holds its text. Lines ahead of the
    // first header are kept but never indexed as keys.
    const bool key = current->HasHeader && !IsComment(line);
    current->Lines.push_back(std::move(line));
    if (key) {
      current->Keys[platform::UpperCase1251(KeyOf(current->Lines.back()))].push_back(
          std::prev(current->Lines.end()));
    }
  }
}

std::string TMemIniFile::Text() const {
  std::string out;
  const char* eol = CrLf_ ? "\r\n" : "\n";
  for (const TSection& section : Sections_) {
    for (const std::string& line : section.Lines) {
      out += line;
      out += eol;
    }
  }
  return out;
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& Section) const {
  auto it = ByName_.find(platform::UpperCase1251(Trim(Section)));
  return it == ByName_.end() ? nullptr : it->second;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& Section) {
  auto it = ByName_.find(platform::UpperCase1251(Trim(Section)));
  return it == ByName_.end() ? nullptr : it->second;
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const {
  const TSection* section = FindSection(Section);
  if (section == nullptr) return Default;
  auto it = section->Keys.find(platform::UpperCase1251(Trim(Ident)));
  if (it == section->Keys.end() || it->second.empty()) return Default;
  return ValueOf(*it->second.front());
}

bool TMemIniFile::SectionExists(const std::string& Section) const {
  return FindSection(Section) != nullptr;
}

bool TMemIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  const TSection* section = FindSection(Section);
  if (section == nullptr) return false;
  auto it = section->Keys.find(platform::UpperCase1251(Trim(Ident)));
  return it != section->Keys.end() && !it->second.empty();
}

// The place is remembered, so adding many keys walks back over trailing blanks once. Inserting
// ahead of it leaves it valid, and the next key lands after the last added one. The walk stops at
// the header.
TMemIniFile::TLines::iterator TMemIniFile::InsertPosition(TSection& Section) {
  if (!Section.InsertAtKnown) {
    // After the section's last line that is not blank (the header at least).
    auto at = Section.Lines.end();
    while (std::prev(at) != Section.Lines.begin() && Trim(*std::prev(at)).empty()) --at;
    Section.InsertAt = at;
    Section.InsertAtKnown = true;
  }
  return Section.InsertAt;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident,
                              const std::string& Value) {
  std::string line = Ident + "=" + Value;
  TSection* section = FindSection(Section);
  if (section == nullptr) {
    Sections_.emplace_back();
    section = &Sections_.back();
    section->HasHeader = true;
    section->Lines.push_back("[" + Section + "]");
    ByName_.try_emplace(platform::UpperCase1251(Trim(Section)), section);
  }
  std::vector<TLines::iterator>& lines = section->Keys[platform::UpperCase1251(Trim(Ident))];
  if (!lines.empty()) {
    *lines.front() = std::move(line);
    return;
  }
  auto at = section->Lines.insert(InsertPosition(*section), std::move(line));
  lines.push_back(at);
}

bool TMemIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  TSection* section = FindSection(Section);
  if (section == nullptr) return false;
  auto it = section->Keys.find(platform::UpperCase1251(Trim(Ident)));
  if (it == section->Keys.end() || it->second.empty()) return false;
  // The line goes first, while its iterator is still at hand; a duplicate key then moves to the
  // front and becomes the value that is read.
  section->Lines.erase(it->second.front());
  it->second.erase(it->second.begin());
  if (it->second.empty()) section->Keys.erase(it);
  // If the last key went, blank lines above it may now end the section, so the place has to be
  // found again.
  section->InsertAtKnown = false;
  return true;
}

// Writes the whole text. Refuses when the file was there but couldn't be read, since the lines
// held don't include its content; a SetText call lifts that.
bool TMemIniFile::UpdateFile() {
  if (!Readable_) return false;
  return platform::ReplaceFileBytes(FileName_, Text());
}
