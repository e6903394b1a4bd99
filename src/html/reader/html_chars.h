#pragma once
// The reader's character layer: raw bytes, line-end and tab folding, and the
// removal of comments, declarations and include directives.
//
// All reader state is module-wide and serves one parse at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/types.h"

// Raised when the text ends inside a comment or declaration.
class EParseError : public Exception {
 public:
  using Exception::Exception;
};

// Include directive event. The reader owns Params for the length of the call;
// the handler owns the text it returns in Buffer and keeps it alive while the
// parse runs (BuffSize > 0 makes the reader read it next).
using TIncludeType = std::function<void(TObject* Sender, const std::string& Command,
                                        TStringList* Params, const char*& Buffer, int& BuffSize)>;

constexpr unsigned char EofChar = 26;  // Ctrl-Z: the end of the text wherever it stands

// 0 the file text, 1 a caller's buffer (read like 0), 4 include text.
extern std::uint8_t BufferMode;
extern std::string_view MainText;
extern std::string_view IncludeText;
extern std::size_t IncludePos;
extern std::uint8_t SavedBufferMode;
// Zero-based position in MainText of the last raw byte read; -1 before the first.
extern int SourcePos;
extern unsigned char CurChar;
extern unsigned char CurCharUpper;
// 0 none, 1 the last line end was a CR, 2 it was a LF.
extern std::uint8_t LineEndState;
extern bool CommentOpen;
extern bool ScriptMode;
extern bool Preformatted;
extern bool NoWrapMode;
extern TIncludeType OnInclude;
extern TObject* Sender;

// Points the character layer at a text and clears its state (not OnInclude or Sender).
void BeginCharReading(std::string_view text, std::uint8_t bufferMode);

unsigned char ReadBufferChar();
unsigned char LookAheadChar();
unsigned char ReadChar();
unsigned char NextChar();
void SkipBlanks();

inline bool IsUpperLetter(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}
inline bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
