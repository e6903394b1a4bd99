/*
 * Drives a whole read: the page text goes into FPageText, is cut into tokens, and a table of
 * handlers builds the document from them. Reset must come first and ClearPageState last, with
 * MainText set in between, because the handlers share the style stack, CurCell and the open
 * section. Block handlers call ParseBody again with more terminators, so nested elements are
 * nested calls. Errors in the page set EndedEarly and keep what was built, while an unreadable
 * file throws. Plain text bypasses the tokens and goes line by line into preformatted sections.
 */
#include "html/reader/html_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "html/core/url_target.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/reader/url_functions.h"
#include "html/style/colors.h"
#include "html/style/css_parser.h"
#include "html/style/style_list.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace {

// BODY MARGINWIDTH and MARGINHEIGHT are held within 0..MaxBodyMargin.
constexpr int MaxBodyMargin = 200;

// Room taken at once for a script's text; most scripts fit, longer ones grow it.
constexpr std::size_t ScriptBufferSize = 32500;

// Script tokens: a tag is "<" and up to this many "/" or letters; a text
// token holds up to MaxTextRunLength characters.
constexpr int MaxScriptTagLetters = 7;

struct TCharsetRow {
  const char* Fragment;
  int Charset;
};

// Rows are tried from the top and the first fragment found wins. Fragments must be lower case,
// because they are looked up in lower-cased text.
constexpr TCharsetRow CharsetTable[] = {
    {"1252", 0},     {"8859-1", 0},   {"1253", 161},   {"8859-7", 161}, {"1250", 238},
    {"8859-2", 238}, {"1251", 204},   {"8859-5", 204}, {"koi8-r", 204}, {"1254", 162},
    {"8859-3", 162}, {"8859-9", 162}, {"1257", 186},   {"8859-4", 186},
};

}  // namespace

// ---------------------------------------------------------------- the reader object

THtmlReader::THtmlReader(THtmlReaderHost* Host) : FHost(Host ? Host : &FNoHost) {}

THtmlReader::~THtmlReader() = default;

bool THtmlReader::HandlesIncludes() const {
  return FIncludesOn && FHost->HandlesIncludes();
}

void THtmlReader::IncludeRequest(const std::string& Command, TStringList* Params,
                                 const char*& Buffer, int& Size) {
  FHost->IncludeRequest(Command, Params, Buffer, Size);
}

// ---------------------------------------------------------------- head

std::string THtmlReader::AttributeText(THtmlSymbol Sym, bool& Found) const {
  TAttribute* attr = nullptr;
  // Found tells an absent attribute from one given with an empty value; both return an empty
  // string.
  Found = TagAttributes->FindAttribute(Sym, attr);
  return Found ? attr->Value : std::string();
}

std::string THtmlReader::AttributeText(THtmlSymbol Sym) const {
  bool found;
  return AttributeText(Sym, found);
}

// Text tokens are joined until another kind of token turns up, which stays current for the body
// loop. A second TITLE replaces the first.
void THtmlReader::ParseTitle() {
  FResult.Title.clear();
  NextToken();
  while (CurSymbol == symText) {
    FResult.Title += CurToken.Text;
    NextToken();
  }
}

void THtmlReader::ParseBase() {
  for (int i = 0; i < TagAttributes->Count(); ++i) {
    const TAttribute* attr = TagAttributes->Items(i);
    if (attr->Symbol == symHref)
      FResult.Base = attr->Value;
    else if (attr->Symbol == symTarget)
      FResult.BaseTarget = attr->Value;
  }
  NextToken();
}

void THtmlReader::ParseMeta() {
  const std::string httpEq = AttributeText(symHttpEquiv);
  const std::string name = AttributeText(symName);
  const std::string content = AttributeText(symContent);
  if (platform::SameText1251(httpEq, "content-type")) {
    const int charset = CharsetFromContentType(content);
    // Charset 0 is a real value, so only a negative number means that nothing was recognised.
    if (charset >= 0 && TopProp() != nullptr) {
      // A section asked for before keeps the charset it was asked with.
      BuildAskedSection();
      TopProp()->FontCharset = static_cast<std::uint8_t>(charset);
    }
  }
  FHost->MetaFound(httpEq, name, content);
  NextToken();
}

void THtmlReader::ParseLink() {
  bool hasHref = false;
  const std::string href = AttributeText(symHref, hasHref);
  const bool isSheet = platform::SameText1251(AttributeText(symRel), "stylesheet") ||
                       platform::SameText1251(AttributeText(symRev), "stylesheet");
  if (hasHref && isSheet) {
    try {
      std::string text, basePath;
      if (LoadLinkedSheet(href, text, basePath) && !text.empty() && DocumentStyles()) {
        TStyleTextSource source(text);
        unsigned char ch = ' ';
        ParseStyleBlock(*DocumentStyles(), ch, source, basePath, &ReaderUrlFunctions());
      }
    } catch (...) {
      // A sheet that cannot be found or read is left out.
    }
  }
  NextToken();
}

void THtmlReader::ParseBgSound() {
  bool hasSrc = false;
  const std::string src = AttributeText(symSrc, hasSrc);
  if (hasSrc) {
    TAttribute* loop = nullptr;
    const int loops = TagAttributes->FindAttribute(symLoop, loop) ? loop->IntValue : 1;
    FHost->SoundRequest(src, loops, false);
  }
  NextToken();
}

void THtmlReader::ParseBodyTag() {
  // The section started before BODY belongs to the initial body block, so it goes before that
  // block is replaced.
  DropOpenSection();
  TProperties* top = PushProperties("body", TagClass(), TagId(), TagInlineStyle());
  // The host's margins hold unless the tag gives its own, and those are clamped: 500 becomes 200
  // and -5 becomes 0.
  int horzMargin = FHost->DefaultMarginWidth();
  int vertMargin = FHost->DefaultMarginHeight();
  for (int i = 0; i < TagAttributes->Count(); ++i) {
    const TAttribute* attr = TagAttributes->Items(i);
    int slot = -1;
    switch (attr->Symbol) {
      case symText:
        slot = piColor;
        break;
      case symLink:
        slot = piLinkColor;
        break;
      case symVLink:
        slot = piVisitedColor;
        break;
      case symOLink:
        slot = piHoverColor;
        break;
      case symBgColor:
        slot = piBackgroundColor;
        break;
      case symBackground:
        top->AssignOnce(TPropertyValue::Text("url(" + attr->Value + ")"), piBackgroundImage);
        break;
      case symMarginWidth:
        horzMargin = std::clamp(attr->IntValue, 0, MaxBodyMargin);
        break;
      case symMarginHeight:
        vertMargin = std::clamp(attr->IntValue, 0, MaxBodyMargin);
        break;
      default:
        break;
    }
    TColor color;
    if (slot >= 0 && ParseColor(attr->Value, false, color)) {
      top->AssignOnce(TPropertyValue::Integer(static_cast<std::int32_t>(color | PaletteRgbFlag)),
                      slot);
      if (slot == piHoverColor) NoteHoverColorGiven();
    }
  }
  top->AssignOnce(TPropertyValue::Integer(horzMargin), piMarginLeft);
  top->AssignOnce(TPropertyValue::Integer(horzMargin), piMarginRight);
  top->AssignOnce(TPropertyValue::Integer(vertMargin), piMarginTop);
  top->AssignOnce(TPropertyValue::Integer(vertMargin), piMarginBottom);
  // StartSection must come after this, or the new section would go into the block being replaced.
  ReplaceBodyBlock();
  std::string image;
  if (!top->BackgroundImageUrl(image)) image.clear();
  const TColor own = top->OwnBackgroundColor();
  SetDocumentBackground(image, own != clNone, own | PaletteRgbFlag);
  StartSection(nullptr);
  NextToken();
}

// ---------------------------------------------------------------- body

// A STYLE element's characters come through the reader's own character
// layer, so the reader goes on from where the sheet ended.
class THtmlReader::TStyleElementSource : public TStyleCharSource {
 public:
  explicit TStyleElementSource(THtmlReader& Reader) : FReader(Reader) {}
  // ReadChar rather than NextChar, so that a comment put around the rules reaches the style parser
  // instead of being removed together with them.
  unsigned char NextChar() override { return FReader.ReadChar(); }
  unsigned char PeekChar() override { return FReader.LookAheadChar(); }

 private:
  THtmlReader& FReader;
};

void THtmlReader::ParseStyleElement(const TSymbolSet&) {
  // ch goes in as the character already read and comes back as the one the parser stopped on, so
  // the tokens go on without losing or repeating one.
  unsigned char ch = CurChar;
  // Without a style sheet to fill, the rules are passed over all the same.
  TStyleList scratch;
  TStyleList* styles = DocumentStyles();
  TStyleElementSource source(*this);
  ParseStyleBlock(styles ? *styles : scratch, ch, source, std::string());
  CurChar = ch;
  CurCharUpper = ch;
  NextToken();
}

void THtmlReader::ParseCenter(const TSymbolSet& Terminators) {
  // The test comes before the guard counts: at depth 199 the element still opens, at 200 only its
  // tag is passed over and its content goes to the enclosing loop.
  if (TNestingGuard::Full(*this)) return NextToken();
  TNestingGuard guard(*this);
  // The open section was started for the old top style, so it is finished before the new entry is
  // pushed.
  FinishSection();
  PushProperties("center", std::string(), std::string(), nullptr);
  StartSection(nullptr);
  NextToken();
  // The enclosing terminators stay in the set: when a CENTER inside a DIV meets the end of the
  // DIV, the inner ParseBody stops there, the center entry is popped, and the token is left for
  // ParseDivision.
  TSymbolSet terms = Terminators;
  terms.Include(symEndCenter);
  ParseBody(terms);
  FinishSection();
  PopPropertiesFor("center");
  StartSection(nullptr);
  if (CurSymbol == symEndCenter) NextToken();
}

void THtmlReader::ParseDivision(const TSymbolSet& Terminators) {
  if (TNestingGuard::Full(*this)) return NextToken();
  TNestingGuard guard(*this);
  FinishSection();
  PushProperties("div", TagClass(), TagId(), TagInlineStyle());
  ApplyAlignAttribute();
  // OpenBlock moves CurCell to the block's content cell and returns the old one, which is put back
  // once the content is done.
  TCellBasic* holder = OpenBlock();
  StartSection(nullptr);
  NextToken();
  TSymbolSet terms = Terminators;
  terms.Include(symEndDiv);
  ParseBody(terms);
  FinishSection();
  PopPropertiesFor("div");
  // When CurCell is still holder, no cell of the block's own is open, and the enclosing cell's
  // margin must stay.
  if (CurCell != holder) DropLastBottomMargin(CurCell);
  CurCell = holder;
  StartSection(nullptr);
  if (CurSymbol == symEndDiv) NextToken();
}

void THtmlReader::ParseForm(const TSymbolSet& Terminators) {
  // Forms do not nest: a second start tag ends the first form and comes round here. FORM, a, FORM,
  // b, end of FORM gives two sibling forms without recursion.
  while (CurSymbol == symForm) {
    if (TNestingGuard::Full(*this)) return NextToken();
    TNestingGuard guard(*this);
    FinishSection();
    PushProperties("form", TagClass(), TagId(), TagInlineStyle());
    TCellBasic* holder = OpenBlock();
    BeginForm();
    NextToken();
    TSymbolSet terms = Terminators;
    terms.Include(symForm);
    terms.Include(symEndForm);
    ParseBody(terms);
    EndForm();
    FinishSection();
    PopPropertiesFor("form");
    if (CurCell != holder) DropLastBottomMargin(CurCell);
    CurCell = holder;
    if (CurSymbol == symEndForm) NextToken();
  }
}

void THtmlReader::SkipToken(const TSymbolSet&) {
  NextToken();
}

// Handler is a template argument, so each head handler, which takes no terminators, gets a table
// entry of the common type. Once the body has begun, only the tag is passed over; text after it is
// read as usual.
template <void (THtmlReader::*Handler)()>
void THtmlReader::HeadOnly(const TSymbolSet&) {
  if (InHeadState())
    (this->*Handler)();
  else
    NextToken();
}

void THtmlReader::InlineContent(const TSymbolSet&) {
  ParseInline();
}

// The body loop's dispatch: one handler per symbol.
THtmlReader::TBodyHandlers THtmlReader::MakeBodyHandlers() {
  TBodyHandlers h{};
  // Every slot starts as SkipToken, so that a symbol without a handler still moves on and no slot
  // is null.
  h.fill(&THtmlReader::SkipToken);
  h[symTitle] = &THtmlReader::HeadOnly<&THtmlReader::ParseTitle>;
  h[symBody] = &THtmlReader::HeadOnly<&THtmlReader::ParseBodyTag>;
  h[symBase] = &THtmlReader::HeadOnly<&THtmlReader::ParseBase>;
  h[symLink] = &THtmlReader::HeadOnly<&THtmlReader::ParseLink>;
  h[symBgSound] = &THtmlReader::HeadOnly<&THtmlReader::ParseBgSound>;
  h[symMeta] = &THtmlReader::HeadOnly<&THtmlReader::ParseMeta>;
  h[symStyle] = &THtmlReader::ParseStyleElement;
  h[symCenter] = &THtmlReader::ParseCenter;
  h[symDiv] = &THtmlReader::ParseDivision;
  h[symForm] = &THtmlReader::ParseForm;
  h[symP] = &THtmlReader::ParseParagraph;
  for (THtmlSymbol s : {symOL, symUL, symDir, symMenu, symDL, symAddress, symBlockQuote})
    h[s] = &THtmlReader::ListElement;
  for (THtmlSymbol s : {symLI, symDD, symDT}) h[s] = &THtmlReader::StrayListItem;
  // One inline construct.
  for (THtmlSymbol s :
       {symB,           symI,       symEm,      symStrong,    symU,      symCite,      symVar,
        symTT,          symCode,    symKbd,     symSamp,      symS,      symStrike,    symSpan,
        symEndB,        symEndI,    symEndEm,   symEndStrong, symEndU,   symEndCite,   symEndVar,
        symEndTT,       symEndCode, symEndKbd,  symEndSamp,   symEndS,   symEndStrike, symEndSpan,
        symSub,         symSup,     symBig,     symSmall,     symEndSub, symEndSup,    symEndBig,
        symEndSmall,    symBR,      symH,       symEndH,      symHR,     symPre,       symImg,
        symA,           symEndA,    symText,    symTable,     symInput,  symSelect,    symTextArea,
        symEndTextArea, symFont,    symEndFont, symBaseFont,  symMap,    symPage,      symScript,
        symPanel,       symNoBr,    symEndNoBr, symWbr})
    h[s] = &THtmlReader::InlineContent;
  return h;
}

void THtmlReader::ParseBody(const TSymbolSet& Terminators) {
  static const TBodyHandlers BodyHandlers = MakeBodyHandlers();
  while (!Terminators.Contains(CurSymbol)) {
    (this->*BodyHandlers[CurSymbol])(Terminators);
    if (CurSymbol == symEof) {
      NextToken();
      return;
    }
  }
}

// ---------------------------------------------------------------- script

// Script tokens: line ends, "<" tags of up to 8 characters, and text runs.
void THtmlReader::NextScriptToken() {
  CurToken.Clear();
  if (CurChar == EofChar) {
    CurSymbol = symEof;
  } else if (CurChar == 13) {
    CurSymbol = symEndOfLine;
    NextChar();
  } else if (CurChar == '<') {
    CurToken.PushChar('<', SourcePos);
    NextChar();
    // The end tag fits exactly: "<", the seven characters of "/script" and ">". In "a<b" the "<b"
    // becomes an unknown tag, whose text ParseScript keeps as it was.
    for (int n = 0; n < MaxScriptTagLetters && (CurChar == '/' || IsUpperLetter(CurCharUpper));
         ++n) {
      CurToken.PushChar(static_cast<char>(CurChar), SourcePos);
      NextChar();
    }
    if (CurChar == '>') {
      CurToken.PushChar('>', SourcePos);
      NextChar();
    }
    CurSymbol = platform::SameText1251(CurToken.Text, "</script>") ? symEndScript : symUnknownTag;
  } else {
    CurSymbol = symText;
    while (CurChar != 13 && CurChar != '<' && CurChar != EofChar &&
           CurToken.Length() < MaxTextRunLength) {
      CurToken.PushChar(static_cast<char>(CurChar), SourcePos);
      NextChar();
    }
  }
}

void THtmlReader::ParseScript() {
  // Without a host that takes scripts the element is still read to its end, so none of its code
  // shows up as page text.
  if (!FHost->HandlesScripts()) {
    NextScriptToken();
    while (CurSymbol != symEndScript && CurSymbol != symEof) NextScriptToken();
    return;
  }
  // The destructor clears ScriptMode on every way out, exceptions included. While it is set, "<!"
  // reaches the script text as ordinary characters.
  struct TScriptModeScope {
    bool& Mode;
    explicit TScriptModeScope(bool& AMode) : Mode(AMode) { Mode = true; }
    ~TScriptModeScope() { Mode = false; }
  } scriptMode(ScriptMode);
  const std::string language = AttributeText(symLanguage);
  const std::string name = AttributeText(symName);
  std::string script;
  script.reserve(ScriptBufferSize);
  NextScriptToken();
  while (CurSymbol != symEndScript && CurSymbol != symEof) {
    if (CurSymbol == symEndOfLine)
      script += "\r\n";
    else
      script += CurToken.Text;
    NextScriptToken();
  }
  FHost->ScriptFound(name, language, script);
}

std::string PageTooLargeMessage(const std::string& FileName) {
  return "The page is too large to show (more than " + std::to_string(MaxPageBytes >> 20) +
         " MB): " + FileName;
}

// "text/html; charset=windows-1251" contains "1251" and gives 204; text with no known fragment
// gives -1.
int CharsetFromContentType(const std::string& Content) {
  const std::string lower = platform::LowerCase1251(Content);
  for (const TCharsetRow& row : CharsetTable)
    if (lower.find(row.Fragment) != std::string::npos) return row.Charset;
  return -1;
}

// ---------------------------------------------------------------- entry points

void THtmlReader::Reset(TSectionList* Document, TBufferMode Mode, bool Includes) {
  // The text is not known yet, so the token layer starts on an empty one; MainText is set once
  // FPageText is filled.
  BeginTokenReading({}, Mode);
  DocList = Document;
  FIncludesOn = Includes;
  StyleStack.Clear();
  FLastPushed = nullptr;
  FRefusedEntry.reset();
  PushBottomEntry();
  MakeInitialBodyBlock();
  CurUrlTarget = std::make_unique<TUrlTarget>();
  InLink = false;
  BaseFontLevel = 3;
  FResult = THtmlReadResult();
  NestingDepth = 0;
  if (DocList) DocList->CurrentForm = nullptr;
  // This comes last because a section takes the top style, CurCell and the link target, all made
  // above.
  StartSection(nullptr);
}

// Regular files only (never a folder, device or pipe), through the resolver.
void THtmlReader::ReadPageFile(const std::string& FileName) {
  // The size is looked up only after a failed read, to tell a page over the limit from one that
  // cannot be read.
  if (!platform::ReadFileBytes(FileName, MaxPageBytes, FPageText)) {
    if (FileSizeOf(FileName) > static_cast<std::int64_t>(MaxPageBytes))
      throw EInOutError(PageTooLargeMessage(FileName));
    throw EInOutError("Can't read file: " + FileName);
  }
}

void THtmlReader::ClearPageState() {
  // The open section is handed over while its cell, styles and document are still set, so an
  // interrupted read keeps its last text.
  if (HasOpenSection()) FinishSection();
  if (DocList) DocList->CurrentForm = nullptr;
  StyleStack.Clear();
  FLastPushed = nullptr;
  FRefusedEntry.reset();
  CurUrlTarget.reset();
  EndTokenReading();
  DocList = nullptr;
  CurCell = nullptr;
  CurSection = nullptr;
  SectionAsked = false;
  DocBodyBlock = nullptr;
  FBodyCell = nullptr;
  NestingDepth = 0;
  FIncludesOn = false;
  // clear alone would keep the capacity, which can be as large as the largest page. MainText is a
  // view of this string, so the token layer is ended first.
  FPageText.clear();
  FPageText.shrink_to_fit();
}

THtmlReadResult THtmlReader::TakeResult() {
  THtmlReadResult result = std::move(FResult);
  // A move leaves EndedEarly as it was, so the whole result is reset for the next read.
  FResult = THtmlReadResult();
  return result;
}

// Reads the page held in FPageText; every error ends the read quietly.
void THtmlReader::RunHtmlParse() {
  // NextChar loads the first character and NextToken the first token, which ParseBody expects to
  // find current. An empty terminator set leaves only the end of the text to stop it.
  try {
    NextChar();
    NextToken();
    ParseBody(TSymbolSet());
  } catch (...) {
    // What was built so far stays in the document.
    FResult.EndedEarly = true;
  }
}

THtmlReadResult THtmlReader::ParseHtmlText(TSectionList* Document, TBufferMode Mode,
                                           const std::string* FileName, const char* Text,
                                           int Length) {
  Reset(Document, Mode, true);
  try {
    if (FileName != nullptr)
      ReadPageFile(*FileName);
    else if (Text != nullptr && Length > 0)
      FPageText.assign(Text, static_cast<std::size_t>(Length));
  } catch (...) {
    ClearPageState();
    throw;
  }
  // Set only now: filling FPageText may move its characters, and a view taken earlier would
  // dangle.
  MainText = FPageText;
  RunHtmlParse();
  ClearPageState();
  return TakeResult();
}

THtmlReadResult THtmlReader::ParseHtmlFromFile(TSectionList* Document,
                                               const std::string& FileName) {
  return ParseHtmlText(Document, bmFile, &FileName, nullptr, 0);
}

THtmlReadResult THtmlReader::ParseHtmlFromBuffer(TSectionList* Document, const char* Text,
                                                 int Length) {
  return ParseHtmlText(Document, bmBuffer, nullptr, Text, Length);
}

THtmlReadResult THtmlReader::ParseTextFromFile(TSectionList* Document,
                                               const std::string& FileName) {
  Reset(Document, bmFile, false);
  try {
    ReadPageFile(FileName);
  } catch (...) {
    ClearPageState();
    throw;
  }
  MainText = FPageText;
  try {
    ReadPlainText();
  } catch (...) {
    // An error in ReadPlainText skips the line that clears this.
    Preformatted = false;
    FResult.EndedEarly = true;
  }
  ClearPageState();
  return TakeResult();
}

// Each line gets its own preformatted section. With "ab", a line end and "cd", "ab" goes into the
// first section when 13 is met; "cd" goes into the second after the loop, since no line end
// follows it.
void THtmlReader::ReadPlainText() {
  FinishSection();
  PushProperties("pre", std::string(), std::string(), nullptr);
  StartPreformattedSection();
  Preformatted = true;
  TokenObj line;
  NextChar();
  for (;;) {
    if (CurChar == 13) {
      AppendTextRun(line);
      line.Clear();
      FinishSection();
      StartPreformattedSection();
    } else if (CurChar == EofChar) {
      break;
    } else {
      line.PushChar(static_cast<char>(CurChar), SourcePos);
      // A long line is handed over in pieces, but its section stays open until 13, so it remains
      // one line.
      if (line.Length() > MaxPlainTextPiece) {
        AppendTextRun(line);
        line.Clear();
      }
    }
    NextChar();
  }
  AppendTextRun(line);
  FinishSection();
  Preformatted = false;
  PopPropertiesFor("pre");
}
