#pragma once

#include <string>
#include <string_view>
#include <vector>

// One row of a line block of config.ini: up to three ";"-separated fields.
struct ConfigRow {
  std::string Field1;
  std::string Field2;
  std::string Field3;

  // The fields under the names each table gives them.
  const std::string& ItemFile() const { return Field1; }  // [content]
  const std::string& ItemCaption() const { return Field2; }
  const std::string& ItemRemark() const { return Field3; }
  const std::string& EntryTitle() const { return Field1; }  // [menu]
  const std::string& FirstItem() const { return Field2; }
  const std::string& LastItem() const { return Field3; }
  const std::string& EngineName() const { return Field1; }  // [searchengines]
  const std::string& QueryPrefix() const { return Field2; }
};

// The next ";"-separated field of a row; Cursor moves past its ";". Leading
// blanks and tabs are skipped, blanks before the ";" stay. Without a further
// ";" the cursor is left at the end, so every later field is empty.
std::string FetchStr(std::string_view& Cursor);

// A row split into its three fields.
ConfigRow SplitConfigRow(const std::string& Line);

// Where a scan for a block header found it: the header's line and the number
// of lines counted for it (both 0 when the header was not found).
struct LineBlock {
  int Mark = 0;
  int Count = 0;
};

// Scans Lines from line Start to the line past the end (which reads as empty)
// for lines holding Header; InBlock is the flag the three scans share.
LineBlock FindLineBlock(const std::vector<std::string>& Lines, const std::string& Header, int Start,
                        bool& InBlock);

// The three tables of the line blocks and the engine names for the
// search-engine list (entry k names EngineTable row k).
struct ConfigTables {
  std::vector<ConfigRow> ContentTable;
  std::vector<ConfigRow> MenuTable;
  std::vector<ConfigRow> EngineTable;
  std::vector<std::string> EngineNames;
};

// Finds "[content]", "[menu]" and "[searchengines]" in the lines of
// config.ini and fills the tables. [menu] entries whose first or last item is
// no row of ContentTable, or whose last item comes before the first, are
// dropped; the two rows after the entries stay.
ConfigTables ReadLineBlocks(const std::vector<std::string>& Lines);

// The number of a FirstItem or LastItem field, read as the class library's text-to-integer
// conversion reads it; false when it is none.
bool ConfigRowNumber(const std::string& Text, int& Value);
// The first and last ContentTable rows (counted from 1) that a [menu] row names; false when
// either is no number.
bool MenuEntryRows(const ConfigRow& Row, int& First, int& Last);
