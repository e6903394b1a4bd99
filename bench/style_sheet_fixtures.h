// Generated style sheets for the benchmarks: rules of every kind the parser
// reads, in the mix a reference book's sheet has.
#pragma once

#include <cstdio>
#include <string>

namespace bench_sheets {

// One generated rule; i picks its kind and names its class, id and colour.
inline std::string GeneratedRule(int i) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "%06X", (i * 2654435761u) & 0xFFFFFF);
  const std::string n = std::to_string(i);
  switch (i % 8) {
    case 0:
      return "p.c" + n + " { color: #" + colour + "; margin: 1px 2px 3px 4px }\n";
    case 1:
      return "h2 a.c" + n + ", h3.c" + n +
             " { font: italic bold 12px/14px \"Times New Roman\", serif }\n";
    case 2:
      return "#id" + n + " { background: #fff url(pics/p" + n + ".gif) no-repeat left top }\n";
    case 3:
      return "div p b.c" + n + " { border: 1px solid rgb(1,2,3); padding: 0 1em }\n";
    case 4:
      return "/* rule " + n + " */ .c" + n + ":hover { text-decoration: underline; color: red }\n";
    case 5:
      return "ul li.c" + n + " { list-style: url(dot.gif) square; margin-left: 2em }\n";
    case 6:
      return "@import url(s" + n + ".css);\nb { color: #" + colour + " }\n";
    default:
      return "i.c" + n + " { border-top: thin dotted #808080; font-size: 110% }\n";
  }
}

// Rules until the sheet holds at least Bytes bytes.
inline std::string SheetOfSize(size_t Bytes) {
  std::string sheet;
  for (int i = 0; sheet.size() < Bytes; ++i) sheet += GeneratedRule(i);
  return sheet;
}

// The first Count rules of the mix.
inline std::string SheetOfRules(int Count) {
  std::string sheet;
  for (int i = 0; i < Count; ++i) sheet += GeneratedRule(i);
  return sheet;
}

}  // namespace bench_sheets
