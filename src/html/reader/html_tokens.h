#pragma once
// The reader's token layer: tags with their attributes, character references,
// text runs and single characters.

#include <memory>
#include <string>
#include <string_view>

#include "html/core/html_symbols.h"
#include "html/core/token_obj.h"
#include "html/reader/html_chars.h"
#include "html/reader/tag_attributes.h"

class TStringList;

// Attribute numbers read from pages are held within this range, so that the
// arithmetic done on them later cannot overflow.
constexpr int MaxAttributeNumber = 1000000;

// Text runs hand out at most this many characters per token.
constexpr int MaxTextRunLength = 100;

// One attribute as ReadAttribute finds it.
struct TAttributeValue {
  THtmlSymbol Sym = symOtherAttribute;
  std::string Name;  // upper case
  int Value = 0;
  std::string Text;
};

class THtmlTokenizer : public THtmlCharReader {
 public:
  THtmlTokenizer() = default;

  // Points the character layer at a text and starts with a new attribute list.
  void BeginTokenReading(std::string_view Text, TBufferMode Mode);
  // Frees the attribute list; the text is no longer looked at.
  void EndTokenReading();

  void NextToken();
  void ReadTag();
  bool ReadAttribute(TAttributeValue& Attr);
  void ReadAttributeName(std::string& Name);
  void ReadQuotedValue(TAttributeValue& Attr);
  void ReadNumberValue(TAttributeValue& Attr);
  void ReadUnquotedValue(TAttributeValue& Attr);
  void ReadEntity();
  bool ReadText();

  THtmlSymbol CurSymbol = symEof;
  TokenObj CurToken;
  // The attributes of the current tag; made when reading starts, freed when
  // it ends.
  std::unique_ptr<TTagAttributes> TagAttributes;
  int TagPos = 0;
  int HeadingLevel = 0;
  // Inside PRE or a plain-text file: text runs keep blanks and line ends.
  bool Preformatted = false;
  // Inside NOBR: a run of blanks is handed out as one NoBreakSpace.
  bool NoWrapMode = false;

 protected:
  // Every ID attribute with a value, with the source position reached.
  virtual void IdAttributeRead(const std::string& Name, int Pos) {}
  // The include event: Params are the directive's, owned by the reader for
  // the call; a text given in Buffer (Size > 0) is read next and must stay
  // alive while the page is read.
  virtual void IncludeRequest(const std::string& Command, TStringList* Params, const char*& Buffer,
                              int& Size) {}
  void ReadIncludeDirective() override;

 private:
  // Set when the text ended inside a comment right after a text run: the run
  // is handed out first, and the error is raised by the next token.
  bool DeferredParseError = false;
};

// An attribute text as a whole number: blanks trimmed, a final "%" dropped,
// fractions rounded to nearest (halves to even), held within
// +-MaxAttributeNumber; 0 when it is not a number.
int AttributeNumber(const std::string& Text);
