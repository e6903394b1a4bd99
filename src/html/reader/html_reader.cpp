#include "html/reader/html_reader.h"

#include <algorithm>
#include <array>
#include <memory>

#include "html/core/url_target.h"
#include "html/reader/css_parser.h"
#include "html/reader/document_building.h"
#include "html/reader/html_tokens.h"
#include "html/reader/inline_content.h"
#include "html/reader/style_stack.h"
#include "html/style/colors.h"
#include "platform/code_page.h"
#include "platform/files.h"

std::string DocTitle;
std::string DocBase;
std::string DocBaseTarget;
TSoundType OnSoundRequest;
TMetaType OnMeta;

namespace {

// The page text being read, released when the parse ends.
std::string PageText;

// Largest page file read; positions in it stay well inside 32 bits.
constexpr std::uint64_t MaxPageBytes = 256 * 1024 * 1024;

// Regular files only (never a folder, device or pipe), through the resolver.
void ReadPageFile(const std::string& FileName) {
  if (!platform::ReadFileBytes(FileName, MaxPageBytes, PageText))
    throw EInOutError("Can't read file: " + FileName);
}

struct TCharsetRow {
  const char* Fragment;
  int Charset;
};

constexpr TCharsetRow CharsetTable[] = {
    {"1252", 0},     {"8859-1", 0},   {"1253", 161},   {"8859-7", 161}, {"1250", 238},
    {"8859-2", 238}, {"1251", 204},   {"8859-5", 204}, {"koi8-r", 204}, {"1254", 162},
    {"8859-3", 162}, {"8859-9", 162}, {"1257", 186},   {"8859-4", 186},
};

std::string AttributeText(THtmlSymbol Sym, bool& Found) {
  TAttribute* attr = nullptr;
  Found = TagAttributes->FindAttribute(Sym, attr);
  return Found ? attr->Value : std::string();
}

std::string AttributeText(THtmlSymbol Sym) {
  bool found;
  return AttributeText(Sym, found);
}

// ---------------------------------------------------------------- head

void ParseTitle() {
  DocTitle.clear();
  NextToken();
  while (CurSymbol == symText) {
    DocTitle += CurToken.Text;
    NextToken();
  }
}

void ParseBase() {
  for (int i = 0; i < TagAttributes->Count(); ++i) {
    const TAttribute* attr = TagAttributes->Items(i);
    if (attr->Symbol == symHref)
      DocBase = attr->Value;
    else if (attr->Symbol == symTarget)
      DocBaseTarget = attr->Value;
  }
  NextToken();
}

void ParseMeta() {
  const std::string httpEq = AttributeText(symHttpEquiv);
  const std::string name = AttributeText(symName);
  const std::string content = AttributeText(symContent);
  if (SenderIsViewer() && platform::SameText1251(httpEq, "content-type")) {
    const int charset = CharsetFromContentType(content);
    if (charset >= 0 && TopProp() != nullptr)
      TopProp()->FontCharset = static_cast<std::uint8_t>(charset);
  }
  if (OnMeta) OnMeta(Sender, httpEq, name, content);
  NextToken();
}

void ParseLink() {
  bool hasHref = false;
  const std::string href = AttributeText(symHref, hasHref);
  const bool isSheet = platform::SameText1251(AttributeText(symRel), "stylesheet") ||
                       platform::SameText1251(AttributeText(symRev), "stylesheet");
  if (hasHref && isSheet) {
    try {
      std::string text, basePath;
      if (LoadLinkedSheet(href, text, basePath) && !text.empty()) {
        // Line breaks become CR LF; the character source passes over the LF.
        std::string sheet;
        sheet.reserve(text.size() + text.size() / 16);
        for (std::size_t i = 0; i < text.size(); ++i) {
          const char c = text[i];
          if (c == '\r') {
            sheet += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
          } else if (c == '\n') {
            sheet += "\r\n";
          } else {
            sheet += c;
          }
        }
        std::size_t pos = 0;
        auto source = [&sheet, &pos]() -> unsigned char {
          while (pos < sheet.size() && sheet[pos] == '\n') ++pos;
          if (pos >= sheet.size()) return EofChar;
          return static_cast<unsigned char>(sheet[pos++]);
        };
        unsigned char ch = ' ';
        ParseStyleBlock(DocumentStyles(), ch, source, basePath);
      }
    } catch (...) {
      // A sheet that cannot be found or read is left out.
    }
  }
  NextToken();
}

void ParseBgSound() {
  bool hasSrc = false;
  const std::string src = AttributeText(symSrc, hasSrc);
  if (OnSoundRequest && hasSrc) {
    TAttribute* loop = nullptr;
    const int loops = TagAttributes->FindAttribute(symLoop, loop) ? loop->IntValue : 1;
    OnSoundRequest(Sender, src, loops, false);
  }
  NextToken();
}

void ParseBodyTag() {
  DropOpenSection();
  PushProperties("body", TagClass(), TagId(), TagInlineStyle());
  int horzMargin = ViewerMarginWidth();
  int vertMargin = ViewerMarginHeight();
  TProperties* top = TopProp();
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
        horzMargin = std::clamp(attr->IntValue, 0, 200);
        break;
      case symMarginHeight:
        vertMargin = std::clamp(attr->IntValue, 0, 200);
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
  ReplaceBodyBlock();
  std::string image;
  if (!top->BackgroundImageUrl(image)) image.clear();
  const TColor own = top->OwnBackgroundColor();
  SetDocumentBackground(image, own != clNone, own | PaletteRgbFlag);
  StartSection(nullptr);
  NextToken();
}

// ---------------------------------------------------------------- body

void ParseStyleElement(const TSymbolSet&) {
  unsigned char ch = CurChar;
  ParseStyleBlock(
      DocumentStyles(), ch, [] { return ReadChar(); }, std::string());
  CurChar = ch;
  CurCharUpper = ch;
  NextToken();
}

void ParseCenter(const TSymbolSet& Terminators) {
  if (TNestingGuard::Full()) return NextToken();
  TNestingGuard guard;
  FinishSection();
  PushProperties("center", std::string(), std::string(), nullptr);
  StartSection(nullptr);
  NextToken();
  TSymbolSet terms = Terminators;
  terms.Include(symEndCenter);
  ParseBody(terms);
  FinishSection();
  PopPropertiesFor("center");
  StartSection(nullptr);
  if (CurSymbol == symEndCenter) NextToken();
}

void ParseDivision(const TSymbolSet& Terminators) {
  if (TNestingGuard::Full()) return NextToken();
  TNestingGuard guard;
  FinishSection();
  PushProperties("div", TagClass(), TagId(), TagInlineStyle());
  ApplyAlignAttribute();
  TCellBasic* holder = OpenBlock();
  StartSection(nullptr);
  NextToken();
  TSymbolSet terms = Terminators;
  terms.Include(symEndDiv);
  ParseBody(terms);
  FinishSection();
  PopPropertiesFor("div");
  if (CurCell != holder) DropLastBottomMargin(CurCell);
  CurCell = holder;
  StartSection(nullptr);
  if (CurSymbol == symEndDiv) NextToken();
}

void ParseForm(const TSymbolSet& Terminators) {
  while (CurSymbol == symForm) {
    if (TNestingGuard::Full()) return NextToken();
    TNestingGuard guard;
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

void SkipToken(const TSymbolSet&) {
  NextToken();
}

template <void (*Handler)()>
void HeadOnly(const TSymbolSet&) {
  if (InHeadState())
    Handler();
  else
    NextToken();
}

void InlineContent(const TSymbolSet&) {
  ParseInline();
}

using TBodyHandler = void (*)(const TSymbolSet& Terminators);

// The body loop's dispatch: one handler per symbol.
std::array<TBodyHandler, HtmlSymbolCount> MakeBodyHandlers() {
  std::array<TBodyHandler, HtmlSymbolCount> h{};
  h.fill(&SkipToken);
  h[symTitle] = &HeadOnly<ParseTitle>;
  h[symBody] = &HeadOnly<ParseBodyTag>;
  h[symBase] = &HeadOnly<ParseBase>;
  h[symLink] = &HeadOnly<ParseLink>;
  h[symBgSound] = &HeadOnly<ParseBgSound>;
  h[symMeta] = &HeadOnly<ParseMeta>;
  h[symStyle] = &ParseStyleElement;
  h[symCenter] = &ParseCenter;
  h[symDiv] = &ParseDivision;
  h[symForm] = &ParseForm;
  h[symP] = &ParseParagraph;
  // Lists and their items: passed over until their handlers are in.
  for (THtmlSymbol s :
       {symOL, symUL, symDir, symMenu, symDL, symAddress, symBlockQuote, symLI, symDD, symDT})
    h[s] = &SkipToken;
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
    h[s] = &InlineContent;
  return h;
}

const std::array<TBodyHandler, HtmlSymbolCount> BodyHandlers = MakeBodyHandlers();

// ---------------------------------------------------------------- script

// Script tokens: line ends, "<" tags of up to 8 characters, and text runs.
void NextScriptToken() {
  CurToken.Clear();
  if (CurChar == EofChar) {
    CurSymbol = symEof;
  } else if (CurChar == 13) {
    CurSymbol = symEndOfLine;
    NextChar();
  } else if (CurChar == '<') {
    CurToken.PushChar('<', SourcePos);
    NextChar();
    for (int n = 0; n < 7 && (CurChar == '/' || IsUpperLetter(CurCharUpper)); ++n) {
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
    while (CurChar != 13 && CurChar != '<' && CurChar != EofChar && CurToken.Length() < 100) {
      CurToken.PushChar(static_cast<char>(CurChar), SourcePos);
      NextChar();
    }
  }
}

void ClearPageState() {
  delete TagAttributes;
  TagAttributes = nullptr;
  RegisterIdPosition = nullptr;
  if (CurSection != nullptr) FinishSection();
  StyleStack.Clear();
  delete CurUrlTarget;
  CurUrlTarget = nullptr;
  ClearBuildingState();
  OnInclude = nullptr;
  Sender = nullptr;
  MainText = {};
  PageText.clear();
  PageText.shrink_to_fit();
}

void Reset(TSectionList* Document, const TIncludeType& AOnInclude) {
  DocList = Document;
  Sender = DocumentViewer();
  OnInclude = AOnInclude;
  Preformatted = false;
  StyleStack.Clear();
  PushBottomEntry();
  MakeInitialBodyBlock();
  CurUrlTarget = new TUrlTarget();
  InLink = false;
  BaseFontLevel = 3;
  DocTitle.clear();
  DocBase.clear();
  DocBaseTarget.clear();
  NestingDepth = 0;
  StartSection(nullptr);
  TagAttributes = new TTagAttributes();
  RegisterIdPosition = [](const std::string& Name, int Pos) { RegisterIdName(Name, Pos); };
}

// Reads the page held in PageText; every error ends the parse quietly.
void RunHtmlParse() {
  try {
    NextChar();
    NextToken();
    ParseBody(TSymbolSet());
  } catch (...) {
    // What was built so far stays in the document.
  }
}

void ParseHtmlText(TSectionList* Document, std::uint8_t Mode, const std::string* FileName,
                   const char* Text, int Length, const TIncludeType& AOnInclude,
                   const TSoundType& AOnSoundRequest, const TMetaType& AOnMeta) {
  BeginCharReading({}, Mode);
  Reset(Document, AOnInclude);
  OnSoundRequest = AOnSoundRequest;
  OnMeta = AOnMeta;
  try {
    if (FileName != nullptr)
      ReadPageFile(*FileName);
    else if (Text != nullptr && Length > 0)
      PageText.assign(Text, static_cast<std::size_t>(Length));
  } catch (...) {
    ClearPageState();
    throw;
  }
  MainText = PageText;
  RunHtmlParse();
  ClearPageState();
}

}  // namespace

void ParseBody(const TSymbolSet& Terminators) {
  while (!Terminators.Contains(CurSymbol)) {
    BodyHandlers[CurSymbol](Terminators);
    if (CurSymbol == symEof) {
      NextToken();
      return;
    }
  }
}

void ParseScript() {
  if (!HasScriptHandler()) {
    NextScriptToken();
    while (CurSymbol != symEndScript && CurSymbol != symEof) NextScriptToken();
    return;
  }
  struct ScriptModeGuard {
    ScriptModeGuard() { ScriptMode = true; }
    ~ScriptModeGuard() { ScriptMode = false; }
  } guard;
  const std::string language = AttributeText(symLanguage);
  const std::string name = AttributeText(symName);
  std::string script;
  script.reserve(32500);
  NextScriptToken();
  while (CurSymbol != symEndScript && CurSymbol != symEof) {
    if (CurSymbol == symEndOfLine)
      script += "\r\n";
    else
      script += CurToken.Text;
    NextScriptToken();
  }
  CallScriptHandler(name, language, std::move(script));
}

int CharsetFromContentType(const std::string& Content) {
  const std::string lower = platform::LowerCase1251(Content);
  for (const TCharsetRow& row : CharsetTable)
    if (lower.find(row.Fragment) != std::string::npos) return row.Charset;
  return -1;
}

void ParseHtmlFromFile(TSectionList* Document, const std::string& FileName,
                       const TIncludeType& AOnInclude, const TSoundType& AOnSoundRequest,
                       const TMetaType& AOnMeta) {
  ParseHtmlText(Document, 0, &FileName, nullptr, 0, AOnInclude, AOnSoundRequest, AOnMeta);
}

void ParseHtmlFromBuffer(TSectionList* Document, const char* Text, int Length,
                         const TIncludeType& AOnInclude, const TSoundType& AOnSoundRequest,
                         const TMetaType& AOnMeta) {
  ParseHtmlText(Document, 1, nullptr, Text, Length, AOnInclude, AOnSoundRequest, AOnMeta);
}

void ParseTextFromFile(TSectionList* Document, const std::string& FileName) {
  BeginCharReading({}, 0);
  Reset(Document, nullptr);
  OnSoundRequest = nullptr;
  OnMeta = nullptr;
  try {
    ReadPageFile(FileName);
  } catch (...) {
    ClearPageState();
    throw;
  }
  MainText = PageText;
  try {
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
        if (line.Length() > 200) {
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
  } catch (...) {
    Preformatted = false;
  }
  ClearPageState();
}
