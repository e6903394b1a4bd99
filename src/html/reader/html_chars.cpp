/*
 * Turns the raw bytes of a page into characters: line ends read as 13, tabs as blanks, and outside
 * script mode comments and declarations are taken out. NextCharSlowly works on ReadChar, which
 * folds what ReadBufferChar delivers, while LookAheadChar peeks at the raw byte without folding.
 * Included text is drained first, then reading resumes in MainText, where SourcePos stood still
 * meanwhile.
 */
#include "html/reader/html_chars.h"

void THtmlCharReader::BeginCharReading(std::string_view Text, TBufferMode Mode) {
  BufferMode = Mode;
  MainText = Text;
  IncludeText = {};
  IncludePos = 0;
  SavedBufferMode = bmFile;
  SourcePos = -1;
  CurChar = 0;
  CurCharUpper = 0;
  LineEndState = leNone;
  CommentOpen = false;
  ScriptMode = false;
  ReadingDirective = false;
}

unsigned char THtmlCharReader::ReadBufferChar() {
  if (BufferMode == bmInclude) {
    if (IncludePos < IncludeText.size())
      return static_cast<unsigned char>(IncludeText[IncludePos++]);
    BufferMode = SavedBufferMode;
    IncludeText = {};
  }
  if (BufferMode == bmFile || BufferMode == bmBuffer) {
    if (static_cast<std::size_t>(SourcePos + 1) < MainText.size()) {
      ++SourcePos;
      return static_cast<unsigned char>(MainText[static_cast<std::size_t>(SourcePos)]);
    }
    // SourcePos stays on the last byte, so further reads keep giving EofChar.
    return EofChar;
  }
  return 0;
}

unsigned char THtmlCharReader::LookAheadChar() {
  if (BufferMode == bmInclude) {
    if (IncludePos < IncludeText.size()) return static_cast<unsigned char>(IncludeText[IncludePos]);
    BufferMode = SavedBufferMode;
    IncludeText = {};
  }
  if (BufferMode == bmFile || BufferMode == bmBuffer) {
    if (static_cast<std::size_t>(SourcePos + 1) < MainText.size())
      return static_cast<unsigned char>(MainText[static_cast<std::size_t>(SourcePos + 1)]);
    return EofChar;
  }
  return 0;
}

unsigned char THtmlCharReader::ReadChar() {
  unsigned char c = ReadBufferChar();
  // The second half of a CR LF or LF CR pair is passed over.
  if ((c == 10 && LineEndState == leCR) || (c == 13 && LineEndState == leLF)) c = ReadBufferChar();
  // LineEndState keeps the raw byte that 13 now hides: CR LF gives one 13, while LF LF gives two.
  if (c == 10) {
    c = 13;
    LineEndState = leLF;
  } else if (c == 13) {
    LineEndState = leCR;
  } else {
    LineEndState = leNone;
    if (c == 9) c = ' ';
  }
  CurChar = c;
  CurCharUpper = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  if (c == EofChar && CommentOpen) throw EParseError("Open Comment at End of HTML File");
  return c;
}

void THtmlCharReader::SkipCommentBody() {
  // If the text ends first, ReadChar throws because CommentOpen is set; without that flag these
  // loops would never end.
  for (;;) {
    while (CurChar != '-') ReadChar();
    ReadChar();
    if (CurChar != '-') continue;
    while (CurChar == '-') ReadChar();
    while (CurChar == ' ' || CurChar == 13) ReadChar();
    if (CurChar == '>') return;
  }
}

void THtmlCharReader::StartIncludeText(const char* Buffer, int Size) {
  if (Size <= 0 || Buffer == nullptr) return;
  SavedBufferMode = BufferMode;
  BufferMode = bmInclude;
  // Only a view is kept, so Buffer must stay alive until it has been read.
  IncludeText = std::string_view(Buffer, static_cast<std::size_t>(Size));
  IncludePos = 0;
}

unsigned char THtmlCharReader::NextCharSlowly() {
  if (ReadingDirective) return ReadChar();
  for (;;) {
    // Once a comment is closed, the end of the text right after it is a normal end.
    CommentOpen = false;
    ReadChar();
    if (CurChar != '<' || ScriptMode || LookAheadChar() != '!') return CurChar;
    ReadChar();  // the "!"
    CommentOpen = true;
    ReadChar();
    if (CurChar == '-' && LookAheadChar() == '-') {
      ReadChar();
      ReadChar();
      // SavedBufferMode holds one level only, so a directive inside included text is skipped as a
      // comment.
      if (CurChar == '#' && BufferMode != bmInclude && HandlesIncludes())
        ReadIncludeDirective();
      else
        SkipCommentBody();
    } else {
      while (CurChar != '>') ReadChar();
    }
  }
}

void THtmlCharReader::SkipBlanks() {
  while (CurChar == ' ' || CurChar == 13) NextChar();
}
