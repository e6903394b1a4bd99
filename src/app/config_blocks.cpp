#include "app/config_blocks.h"

#include <climits>

#include "platform/ini_file.h"

namespace {

// Line i of the file; the line past the end (and anything beyond) reads as empty.
const std::string& LineAt(const std::vector<std::string>& Lines, long long i) {
  static const std::string kEmpty;
  return i >= 0 && i < static_cast<long long>(Lines.size()) ? Lines[static_cast<size_t>(i)]
                                                            : kEmpty;
}

// Rows of a table: line Mark + 1 + k for k below Count; lines past the end are
// never read, they give empty rows.
std::vector<ConfigRow> FillTable(const std::vector<std::string>& Lines, const LineBlock& Block) {
  std::vector<ConfigRow> rows;
  rows.reserve(static_cast<size_t>(Block.Count));
  for (int k = 0; k < Block.Count; ++k) {
    rows.push_back(SplitConfigRow(LineAt(Lines, static_cast<long long>(Block.Mark) + 1 + k)));
  }
  return rows;
}

}  // namespace

std::string FetchStr(std::string_view& Cursor) {
  size_t i = 0;
  while (i < Cursor.size() && (Cursor[i] == ' ' || Cursor[i] == '\t')) ++i;
  const size_t semi = Cursor.find(';', i);
  if (semi == std::string_view::npos) {
    std::string field(Cursor.substr(i));
    Cursor = Cursor.substr(Cursor.size());
    return field;
  }
  std::string field(Cursor.substr(i, semi - i));
  Cursor = Cursor.substr(semi + 1);
  return field;
}

ConfigRow SplitConfigRow(const std::string& Line) {
  std::string_view cursor(Line);
  ConfigRow row;
  row.Field1 = FetchStr(cursor);
  row.Field2 = FetchStr(cursor);
  row.Field3 = FetchStr(cursor);
  return row;
}

LineBlock FindLineBlock(const std::vector<std::string>& Lines, const std::string& Header, int Start,
                        bool& InBlock) {
  LineBlock block;
  const long long n = static_cast<long long>(Lines.size());
  for (long long i = Start < 0 ? 0 : Start; i <= n; ++i) {
    const std::string& line = LineAt(Lines, i);
    if (line.find(Header) != std::string::npos) {
      block.Mark = static_cast<int>(i);
      InBlock = true;
    }
    if (InBlock && block.Count < INT_MAX) ++block.Count;
    if (line.empty()) InBlock = false;
  }
  return block;
}

bool ConfigRowNumber(const std::string& Text, int& Value) {
  return TIniFile::TextToInteger(Text, Value);
}

bool MenuEntryRows(const ConfigRow& Row, int& First, int& Last) {
  return ConfigRowNumber(Row.FirstItem(), First) && ConfigRowNumber(Row.LastItem(), Last);
}

ConfigTables ReadLineBlocks(const std::vector<std::string>& Lines) {
  ConfigTables tables;
  bool inBlock = false;
  const LineBlock content = FindLineBlock(Lines, "[content]", 0, inBlock);
  // Each later scan starts at the previous block's count, not at its end.
  const LineBlock menu = FindLineBlock(Lines, "[menu]", content.Count, inBlock);
  const LineBlock engines = FindLineBlock(Lines, "[searchengines]", menu.Count, inBlock);

  tables.ContentTable = FillTable(Lines, content);

  // The entries are rows 0 to count - 3; the two rows after them are kept as
  // they are. An entry must name a run of rows of ContentTable, first to last,
  // to be listed: a run that ends before it starts would step past the table.
  std::vector<ConfigRow> menuRows = FillTable(Lines, menu);
  const int entries = menu.Count - 2;
  const int contentRows = static_cast<int>(tables.ContentTable.size());
  for (int k = 0; k < static_cast<int>(menuRows.size()); ++k) {
    ConfigRow& row = menuRows[static_cast<size_t>(k)];
    if (k < entries) {
      int first = 0, last = 0;
      if (!MenuEntryRows(row, first, last) || first < 1 || first > contentRows || last < first ||
          last > contentRows)
        continue;
    }
    tables.MenuTable.push_back(std::move(row));
  }

  tables.EngineTable.resize(static_cast<size_t>(engines.Count));
  const long long n = static_cast<long long>(Lines.size());
  for (int k = 0; k <= engines.Count - 3; ++k) {
    const long long at = static_cast<long long>(engines.Mark) + 1 + k;
    if (at > n) break;  // Past the end of the file: nothing more to list.
    const ConfigRow row = SplitConfigRow(LineAt(Lines, at));
    tables.EngineNames.push_back(row.Field1);
    tables.EngineTable[static_cast<size_t>(k)].Field2 = row.Field2;
  }
  return tables;
}
