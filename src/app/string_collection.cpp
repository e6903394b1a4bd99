/*
 * Finds, cuts and re-cases text held in the single-byte code page 1251. PosFrom does the searching
 * for the four before and after methods, which differ in case handling and in what a missing
 * marker yields. SentenceCase supplies default sentence ends, separators and word test, then
 * leaves the work to SentenceCaseEx. Results are new strings; the arguments stay as they were.
 */
#include "app/string_collection.h"

#include <array>

#include "platform/code_page.h"

std::string TStringCollection::UpperText(const std::string& text) const {
  return platform::UpperCase1251(text);
}

char TStringCollection::UpperChar(char c) const {
  return platform::UpperChar1251(c);
}

// Positions count from 1, so that 0 can mean not found; a start below 1 counts as 1. Looking for
// "b" in "abcb" from 3 searches from offset 2 and returns 4.
int TStringCollection::PosFrom(const std::string& marker, const std::string& text, bool ignoreCase,
                               int start) const {
  if (marker.empty()) return 0;
  size_t from = start >= 1 ? static_cast<size_t>(start - 1) : 0;
  if (from >= text.size()) return 0;
  // Upper-casing keeps one byte per character, so an offset in the converted copy also fits the
  // original text.
  size_t found =
      ignoreCase ? UpperText(text).find(UpperText(marker), from) : text.find(marker, from);
  return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

std::string TStringCollection::TextAfter(const std::string& marker, const std::string& text,
                                         int start) const {
  int a = PosFrom(marker, text, false, start);
  // For "=" in "a=b=c", a is 2 and the rest from offset 2 is "b=c". A marker at the very end gives
  // an empty string, the same as a missing one.
  return a == 0 ? std::string() : text.substr(a - 1 + marker.size());
}

std::string TStringCollection::TextAfterNoCase(const std::string& marker, const std::string& text,
                                               int start) const {
  int a = PosFrom(marker, text, true, start);
  return a == 0 ? std::string() : text.substr(a - 1 + marker.size());
}

std::string TStringCollection::TextBefore(const std::string& marker, const std::string& text,
                                          int start) const {
  int a = PosFrom(marker, text, false, start);
  // A missing marker gives the whole text here, not an empty one. The start limits only the
  // search: "=" in "a=b=c" from 3 still returns "a=b", from the beginning.
  return a == 0 ? text : text.substr(0, a - 1);
}

std::string TStringCollection::TextBeforeNoCase(const std::string& marker, const std::string& text,
                                                int start) const {
  int a = PosFrom(marker, text, true, start);
  return a == 0 ? text : text.substr(0, a - 1);
}

std::string TStringCollection::RemoveAll(const std::string& marker, const std::string& text) const {
  if (marker.empty()) return text;
  // Cuts the first occurrence until none is left. Nothing before the cut can
  // match afresh except where the joining forms a marker, so each search
  // resumes just before the cut instead of at the start.
  std::string result = text;
  size_t from = 0;
  for (size_t p; (p = result.find(marker, from)) != std::string::npos;) {
    result.erase(p, marker.size());
    // Removing "ab" from "aabb" cuts at 1 and leaves "ab"; stepping back to 0 finds the marker
    // that the cut has formed. The test keeps the unsigned subtraction from going below zero.
    from = p >= marker.size() - 1 ? p - (marker.size() - 1) : 0;
  }
  return result;
}

std::string TStringCollection::SentenceCase(const std::string& text, const TWordTest& wordTest,
                                            bool useDefault) const {
  TWordTest test = wordTest;
  // An empty test with useDefault false stays empty, and then only the first letters of sentences
  // are raised.
  if (!test && useDefault) test = &TStringCollection::IsKeptCapital;
  return SentenceCaseEx(text, ".", " ,;", test);
}

std::string TStringCollection::SentenceCaseEx(const std::string& text,
                                              const std::string& sentenceEnds,
                                              const std::string& separators,
                                              const TWordTest& wordTest) const {
  // Capitals in the input are lost here; only sentence starts and words accepted by wordTest get
  // theirs back.
  std::string r = platform::LowerCase1251(text);
  const size_t n = r.size();
  auto isEnd = [&](size_t i) { return sentenceEnds.find(r[i]) != std::string::npos; };
  auto isSep = [&](size_t i) { return separators.find(r[i]) != std::string::npos; };
  // wordStart is 1-based so that 0 can mean "no word yet", as the sentence's
  // first word is never tested.
  auto capitalise = [&](size_t wordStart, size_t i) {
    if (wordStart == 0) return;
    std::string word = r.substr(wordStart - 1, i - wordStart);
    if (wordTest(word)) r[wordStart - 1] = UpperChar(r[wordStart - 1]);
  };
  size_t i = 0;  // 0-based
  while (i < n) {
    while (i < n && (isSep(i) || isEnd(i))) ++i;
    if (i < n) r[i] = UpperChar(r[i]);
    if (wordTest) {
      size_t wordStart = 0;
      while (i < n && !isEnd(i)) {
        if (isSep(i)) {
          capitalise(wordStart, i + 1);
          while (i < n && isSep(i)) ++i;
          wordStart = i + 1;
        }
        ++i;
      }
      // The last word of a sentence has no separator after it. In "we met monday." the loop stops
      // at the full stop, offset 13, with wordStart 8, so the word tested is "monday".
      capitalise(wordStart, i + 1);
    } else {
      while (i < n && !isEnd(i)) ++i;
    }
  }
  return r;
}

// Expects a word already in lower case, as SentenceCaseEx passes it; "Monday" would not match.
bool TStringCollection::IsKeptCapital(const std::string& word) {
  static const std::array<const char*, 11> kKept = {"i",      "c",        "pascal",    "fortran",
                                                    "monday", "tuesday",  "wednesday", "thursday",
                                                    "friday", "saturday", "sunday"};
  for (const char* k : kKept) {
    if (word == k) return true;
  }
  return false;
}

TStringCollection* StringCollection() {
  // Created at the first call and not deleted, so the pointer stays valid until the process ends.
  static TStringCollection* instance = new TStringCollection();
  return instance;
}
