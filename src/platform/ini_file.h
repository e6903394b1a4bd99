#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

// An INI file read and written the way the Windows profile functions do it:
// section and key names match without regard to case (windows-1251 folding),
// values come back trimmed and without one pair of enclosing quotes, the
// first of repeated sections or keys wins, and every byte that is not touched
// by a write stays as it was. Files with CR LF and with LF line ends are read;
// a write keeps the file's own line ends (CR LF for a new file).
//
// Like the profile functions the file is read again whenever it changed on
// disk, and every write goes to disk at once, atomically (a new file is
// written and renamed over the old one), so a crash never leaves half a file.
class TIniFile {
 public:
  explicit TIniFile(const std::string& FileName);

  const std::string& FileName() const { return FileName_; }

  std::string ReadString(const std::string& Section, const std::string& Ident,
                         const std::string& Default);
  // Decimal, or hexadecimal after "0x" / "0X"; anything else gives Default.
  int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
  // Read as an integer: 0 is false, any other integer true.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);

  // Writes return false when the file could not be written.
  bool WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  bool WriteInteger(const std::string& Section, const std::string& Ident, int Value);
  bool WriteBool(const std::string& Section, const std::string& Ident, bool Value);

  bool SectionExists(const std::string& Section);
  bool ValueExists(const std::string& Section, const std::string& Ident);
  // The key names of a section, in file order.
  std::vector<std::string> ReadSection(const std::string& Section);
  // The section names, in file order.
  std::vector<std::string> ReadSections();
  // The lines of a section as they stand in the file (without line ends),
  // blank lines and comments left out.
  std::vector<std::string> ReadSectionLines(const std::string& Section);

  bool DeleteKey(const std::string& Section, const std::string& Ident);
  bool EraseSection(const std::string& Section);
  // Every write is already on disk; kept for callers that flush explicitly.
  bool UpdateFile() { return true; }

  // Parses a decimal or "0x" hexadecimal integer; false when the text is none.
  static bool TextToInteger(const std::string& Text, int& Value);

 private:
  void Refresh();
  bool Save();
  // Index of the header line of the first section named Section, or -1.
  int FindSection(const std::string& Section) const;
  // End (exclusive) of the section whose header is at Header.
  int SectionEnd(int Header) const;
  // Index of the first line of key Ident in the section at Header, or -1.
  int FindKey(int Header, const std::string& Ident) const;

  std::string FileName_;
  std::vector<std::string> Lines_;
  bool CrLf_ = true;
  bool Unreadable_ = false;
  bool Loaded_ = false;
  int64_t Stamp_ = -1;
  int64_t Size_ = -1;
};

// An INI file held in memory, under the same rules as TIniFile: read once when it is made,
// changed in memory only, and written by UpdateFile as one atomic replacement of the file, so
// that any number of changes costs one write and a crash leaves the old file or the new one.
// Sections and keys are found through hash tables: files of many thousands of keys stay fast.
class TMemIniFile {
 public:
  explicit TMemIniFile(const std::string& FileName);
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const std::string& FileName() const { return FileName_; }
  // False when the file is there but could not be read whole (a folder, no permission, too
  // large): UpdateFile then refuses to replace what it never saw.
  bool Readable() const { return Readable_; }

  std::string ReadString(const std::string& Section, const std::string& Ident,
                         const std::string& Default) const;
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  // True when the key was there.
  bool DeleteKey(const std::string& Section, const std::string& Ident);
  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Ident) const;

  // The bytes UpdateFile writes; SetText takes bytes as if they were the file's.
  std::string Text() const;
  void SetText(const std::string& Bytes);
  // Writes the file; false when it could not be written (the file on disk is then untouched).
  bool UpdateFile();

 private:
  using TLines = std::list<std::string>;
  struct TSection {
    TLines Lines;  // the header first, except in the part before the first header
    bool HasHeader = false;
    // Folded key -> its lines in file order; the first one counts.
    std::unordered_map<std::string, std::vector<TLines::iterator>> Keys;
    // Where the next new key goes (before the blank lines that end the section); stale after
    // a deletion.
    TLines::iterator InsertAt;
    bool InsertAtKnown = false;
  };
  const TSection* FindSection(const std::string& Section) const;
  TSection* FindSection(const std::string& Section);
  TLines::iterator InsertPosition(TSection& Section);

  std::string FileName_;
  std::list<TSection> Sections_;
  std::unordered_map<std::string, TSection*> ByName_;  // first section of each folded name
  bool CrLf_ = true;
  bool Readable_ = true;
};
