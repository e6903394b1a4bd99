#include "html/reader/html_chars.h"

#include <memory>

#include "html/reader/html_tokens.h"

std::uint8_t BufferMode = 0;
std::string_view MainText;
std::string_view IncludeText;
std::size_t IncludePos = 0;
std::uint8_t SavedBufferMode = 0;
int SourcePos = -1;
unsigned char CurChar = 0;
unsigned char CurCharUpper = 0;
std::uint8_t LineEndState = 0;
bool CommentOpen = false;
bool ScriptMode = false;
bool Preformatted = false;
bool NoWrapMode = false;
TIncludeType OnInclude;
TObject* Sender = nullptr;

// Set while the parameters of an include directive are read: the comment
// stays open, so that the end of the text there raises like any open comment.
static bool ReadingDirective = false;

void BeginCharReading(std::string_view text, std::uint8_t bufferMode) {
  BufferMode = bufferMode;
  MainText = text;
  IncludeText = {};
  IncludePos = 0;
  SavedBufferMode = 0;
  SourcePos = -1;
  CurChar = 0;
  CurCharUpper = 0;
  LineEndState = 0;
  CommentOpen = false;
  ScriptMode = false;
  Preformatted = false;
  NoWrapMode = false;
  ReadingDirective = false;
  ClearDeferredParseError();
}

unsigned char ReadBufferChar() {
  if (BufferMode == 4) {
    if (IncludePos < IncludeText.size())
      return static_cast<unsigned char>(IncludeText[IncludePos++]);
    BufferMode = SavedBufferMode;
    IncludeText = {};
  }
  if (BufferMode == 0 || BufferMode == 1) {
    if (static_cast<std::size_t>(SourcePos + 1) < MainText.size()) {
      ++SourcePos;
      return static_cast<unsigned char>(MainText[static_cast<std::size_t>(SourcePos)]);
    }
    return EofChar;
  }
  return 0;
}

unsigned char LookAheadChar() {
  if (BufferMode == 4) {
    if (IncludePos < IncludeText.size()) return static_cast<unsigned char>(IncludeText[IncludePos]);
    BufferMode = SavedBufferMode;
    IncludeText = {};
  }
  if (BufferMode == 0 || BufferMode == 1) {
    if (static_cast<std::size_t>(SourcePos + 1) < MainText.size())
      return static_cast<unsigned char>(MainText[static_cast<std::size_t>(SourcePos + 1)]);
    return EofChar;
  }
  return 0;
}

unsigned char ReadChar() {
  unsigned char c = ReadBufferChar();
  // The second half of a CR LF or LF CR pair is passed over.
  if ((c == 10 && LineEndState == 1) || (c == 13 && LineEndState == 2)) c = ReadBufferChar();
  if (c == 10) {
    c = 13;
    LineEndState = 2;
  } else if (c == 13) {
    LineEndState = 1;
  } else {
    LineEndState = 0;
    if (c == 9) c = ' ';
  }
  CurChar = c;
  CurCharUpper = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  if (c == EofChar && CommentOpen) throw EParseError("Open Comment at End of HTML File");
  return c;
}

// Skips a comment starting at the current character; ends on its ">".
static void SkipCommentBody() {
  for (;;) {
    while (CurChar != '-') ReadChar();
    ReadChar();
    if (CurChar != '-') continue;
    while (CurChar == '-') ReadChar();
    while (CurChar == ' ' || CurChar == 13) ReadChar();
    if (CurChar == '>') return;
  }
}

static void ReadIncludeDirective() {
  std::string command;
  ReadChar();  // past "#"
  while ((CurChar >= 'A' && CurChar <= 'Z') || (CurChar >= 'a' && CurChar <= 'z')) {
    if (command.size() < 255) command += static_cast<char>(CurChar);
    ReadChar();
  }
  auto params = std::make_unique<TStringList>();
  ReadingDirective = true;
  try {
    TAttributeValue attr;
    while (ReadAttribute(attr)) params->Add(attr.Name + "=\"" + attr.Text + "\"");
  } catch (...) {
    ReadingDirective = false;
    throw;
  }
  ReadingDirective = false;
  SkipCommentBody();
  const char* buffer = nullptr;
  int size = 0;
  OnInclude(Sender, command, params.get(), buffer, size);
  if (size > 0 && buffer != nullptr) {
    SavedBufferMode = BufferMode;
    BufferMode = 4;
    IncludeText = std::string_view(buffer, static_cast<std::size_t>(size));
    IncludePos = 0;
  }
}

unsigned char NextChar() {
  if (ReadingDirective) return ReadChar();
  for (;;) {
    CommentOpen = false;
    ReadChar();
    if (CurChar != '<' || ScriptMode || LookAheadChar() != '!') return CurChar;
    ReadChar();  // the "!"
    CommentOpen = true;
    ReadChar();
    if (CurChar == '-' && LookAheadChar() == '-') {
      ReadChar();
      ReadChar();
      if (OnInclude && CurChar == '#' && BufferMode != 4)
        ReadIncludeDirective();
      else
        SkipCommentBody();
    } else {
      while (CurChar != '>') ReadChar();
    }
  }
}

void SkipBlanks() {
  while (CurChar == ' ' || CurChar == 13) NextChar();
}
