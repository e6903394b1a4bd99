#pragma once
// The reader's character layer: raw bytes, line-end and tab folding, and the
// removal of comments, declarations and include directives.
//
// Its state belongs to one text at a time; a reader object reads one page at
// a time, and a second page is read by a second object.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/exceptions.h"

// Raised when the text ends inside a comment or declaration.
class EParseError : public Exception {
 public:
  using Exception::Exception;
};

constexpr unsigned char EofChar = 26;  // Ctrl-Z: the end of the text wherever it stands

// Where the next raw character comes from.
enum TBufferMode : std::uint8_t {
  bmFile = 0,     // the text of a page file
  bmBuffer = 1,   // a text the caller handed in, read like a file
  bmInclude = 4,  // the text an include directive gave
};

// The kind of the last line end, so that the second half of a CR LF or LF CR
// pair is passed over.
enum TLineEndState : std::uint8_t { leNone = 0, leCR = 1, leLF = 2 };

inline bool IsUpperLetter(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}
inline bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

class THtmlCharReader {
 public:
  THtmlCharReader() = default;
  virtual ~THtmlCharReader() = default;
  THtmlCharReader(const THtmlCharReader&) = delete;
  THtmlCharReader& operator=(const THtmlCharReader&) = delete;

  // Points the layer at a text and clears its state.
  void BeginCharReading(std::string_view Text, TBufferMode Mode);

  unsigned char ReadBufferChar();
  unsigned char LookAheadChar();
  unsigned char ReadChar();
  // The next character with comments removed. Ordinary characters of the
  // page text, the bulk of every page, take the short road.
  unsigned char NextChar() {
    if (BufferMode != bmInclude && !ReadingDirective) {
      const std::size_t Next = static_cast<std::size_t>(SourcePos + 1);
      if (Next < MainText.size()) {
        const unsigned char c = static_cast<unsigned char>(MainText[Next]);
        if (c >= 32 && c != '<') {
          CommentOpen = false;
          SourcePos = static_cast<int>(Next);
          LineEndState = leNone;
          CurChar = c;
          CurCharUpper = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
          return c;
        }
      }
    }
    return NextCharSlowly();
  }
  void SkipBlanks();
  // How many of the at most Limit characters after the current one are
  // ordinary page text that NextChar would hand out unchanged: no markup,
  // reference or control character, and blanks only where Blanks allows them
  // (every blank, or a lone blank that a word follows, which reads as itself
  // when runs of blanks fold to one). 0 when the current character does not
  // come straight from the page text.
  enum TBlanks : std::uint8_t { bkNone, bkLone, bkAll };
  std::size_t PlainCharsAhead(std::size_t Limit, TBlanks Blanks) const {
    if (BufferMode == bmInclude || ReadingDirective || SourcePos < 0) return 0;
    const std::size_t From = static_cast<std::size_t>(SourcePos);
    if (From >= MainText.size() || static_cast<unsigned char>(MainText[From]) != CurChar) return 0;
    const std::size_t End = std::min(MainText.size(), From + 1 + Limit);
    std::size_t I = From + 1;
    for (; I < End; ++I) {
      const unsigned char c = static_cast<unsigned char>(MainText[I]);
      if (c < 32 || c == '<' || c == '&') break;
      if (c == ' ' && Blanks != bkAll) {
        if (Blanks == bkNone) break;
        if (I + 1 < MainText.size()) {
          const unsigned char n = static_cast<unsigned char>(MainText[I + 1]);
          if (n == ' ' || n == 9 || n == 10 || n == 13) break;
        }
      }
    }
    return I - From - 1;
  }
  // Passes over Count characters that PlainCharsAhead counted; the last of
  // them becomes the current one.
  void SkipPlainChars(std::size_t Count) {
    if (Count == 0) return;
    SourcePos += static_cast<int>(Count);
    const unsigned char c = static_cast<unsigned char>(MainText[static_cast<std::size_t>(SourcePos)]);
    CommentOpen = false;
    LineEndState = leNone;
    CurChar = c;
    CurCharUpper = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  }

  TBufferMode BufferMode = bmFile;
  std::string_view MainText;
  std::string_view IncludeText;
  std::size_t IncludePos = 0;
  TBufferMode SavedBufferMode = bmFile;
  // Zero-based position in MainText of the last raw byte read; -1 before the first.
  int SourcePos = -1;
  unsigned char CurChar = 0;
  unsigned char CurCharUpper = 0;
  TLineEndState LineEndState = leNone;
  bool CommentOpen = false;
  // Comments are kept (while a script's text is collected).
  bool ScriptMode = false;

 protected:
  // Include directives are read only where this answers true; elsewhere they
  // are comments like any other.
  virtual bool HandlesIncludes() const { return false; }
  // Reads the directive that starts at the current character ("#"), through
  // the ">" that ends it.
  virtual void ReadIncludeDirective() { SkipCommentBody(); }
  // Skips a comment starting at the current character; ends on its ">".
  void SkipCommentBody();
  // The text of an include directive is read next, then the text around it.
  void StartIncludeText(const char* Buffer, int Size);

  // Set while the parameters of an include directive are read: the comment
  // stays open, so that the end of the text there raises like any open comment.
  bool ReadingDirective = false;

 private:
  unsigned char NextCharSlowly();
};
