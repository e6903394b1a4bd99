#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

// Word test for sentence case: true when the (lower-case) word keeps its capital.
using TWordTest = std::function<bool(const std::string& word)>;

// The application's text operations. Texts are 8-bit windows-1251, positions
// count from 1 and 0 means "not found", as the callers expect.
class TStringCollection : public TObject {
 public:
  std::string UpperText(const std::string& text) const;
  char UpperChar(char c) const;
  int PosFrom(const std::string& marker, const std::string& text, bool ignoreCase, int start) const;
  std::string TextAfter(const std::string& marker, const std::string& text, int start) const;
  std::string TextAfterNoCase(const std::string& marker, const std::string& text, int start) const;
  std::string TextBefore(const std::string& marker, const std::string& text, int start) const;
  std::string TextBeforeNoCase(const std::string& marker, const std::string& text, int start) const;
  std::string RemoveAll(const std::string& marker, const std::string& text) const;
  std::string SentenceCase(const std::string& text, const TWordTest& wordTest = nullptr,
                           bool useDefault = true) const;
  std::string SentenceCaseEx(const std::string& text, const std::string& sentenceEnds,
                             const std::string& separators,
                             const TWordTest& wordTest = nullptr) const;
  static bool IsKeptCapital(const std::string& word);
};

// The one shared instance, made at start-up and never freed.
TStringCollection* StringCollection();
