#pragma once
// The HTML reader: one object reads one page at a time into a document.
//
// It builds the document in one pass without an element tree: an element is
// open while the handler that met its start tag runs, and its computed style
// is an entry of StyleStack. Everything a read needs is held here, so a page
// can be read by one reader while another reader is in the middle of its own.
//
// The members are defined by concern: the character and token layers in
// html_chars.cpp and html_tokens.cpp, the style stack in style_stack.cpp, the
// building steps in document_building.cpp, inline content in
// inline_content.cpp, and the entry points, the body loop and the head
// elements in html_reader.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "html/core/html_symbols.h"
#include "html/core/token_obj.h"
#include "html/core/url_target.h"
#include "html/document/font_runs.h"
#include "html/reader/html_tokens.h"
#include "html/reader/reader_host.h"
#include "html/reader/style_stack.h"

class TAttributeList;
class TBlock;
class TCellBasic;
class TFormControlObj;
class TSection;
class TSectionList;
class TStyleList;
class TTableBlock;

// What one read produced besides the document.
struct THtmlReadResult {
  std::string Title;       // the TITLE text
  std::string Base;        // BASE HREF
  std::string BaseTarget;  // BASE TARGET
  // An error in the page ended the read before the end of its text; the
  // document keeps what was built.
  bool EndedEarly = false;
};

// Block handlers call each other recursively; nesting deeper than this is
// read as if the deeper block tags were not there.
constexpr int MaxNestingDepth = 200;

// What a paragraph may contain (inline_content.cpp).
extern const TSymbolSet InlineSymbols;

// Largest page file read. Reference books never need more, and a page costs
// several times its size once it is built and laid out.
constexpr std::uint64_t MaxPageBytes = 32u << 20;
// What refusing a larger page says.
std::string PageTooLargeMessage(const std::string& FileName);

// A plain-text line is handed to its section in pieces of at most this many
// characters.
constexpr int MaxPlainTextPiece = 200;

class THtmlReader : public THtmlTokenizer {
 public:
  // The host is asked for file names, sheets, margins and the page's events;
  // without one the reader uses the host defaults.
  explicit THtmlReader(THtmlReaderHost* Host = nullptr);
  ~THtmlReader() override;

  // Each fills a document that the caller has cleared and given its
  // defaults. Errors while the page is read end the read quietly and keep
  // what was built; a file that cannot be read raises EInOutError.
  THtmlReadResult ParseHtmlFromFile(TSectionList* Document, const std::string& FileName);
  THtmlReadResult ParseHtmlFromBuffer(TSectionList* Document, const char* Text, int Length);
  // A plain-text file as preformatted lines; include directives are comments there.
  THtmlReadResult ParseTextFromFile(TSectionList* Document, const std::string& FileName);

  // ---- the style stack (style_stack.cpp)
  TPropStack StyleStack;
  // Pushes the element's entry and returns it for the element's own
  // attributes. Past the depth limit the entry is not kept: what is returned
  // then belongs to no element, so the attributes reach no open element.
  TProperties* PushProperties(const std::string& TagName, const std::string& Class,
                              const std::string& Id, const TProperties* InlineStyle,
                              const char* PseudoClass = nullptr);
  void PushLinkProperties(const std::string& TagName, const std::string& Class,
                          const std::string& Id, const TProperties* InlineStyle);
  void PopTopProperties();
  void PopPropertiesFor(const std::string& TagName);
  int PropStackLastIndex() const;
  TProperties* PropAt(int Index) const;
  TProperties* TopProp() const;
  void FreeAt(int Index);
  bool InsideCenter() const;
  // The lower-case ALIGN value of the current tag when it is left, center or
  // right; empty otherwise.
  std::string AlignAttribute() const;
  // The ALIGN value into the text-align of the element pushed last, unless
  // CSS set it.
  void ApplyAlignAttribute();
  // The entry of the element pushed last (see PushProperties), or the top
  // entry once an entry has been popped since.
  TProperties* PushedProp() const;

  // ---- document building (document_building.cpp)
  TSectionList* DocList = nullptr;
  // The cell that receives finished sections and new blocks.
  TCellBasic* CurCell = nullptr;
  TBlock* DocBodyBlock = nullptr;
  // The link of the open A element; made when a read starts, freed when it ends.
  std::unique_ptr<TUrlTarget> CurUrlTarget;
  bool InLink = false;
  int BaseFontLevel = 3;
  int NestingDepth = 0;
  // Serials of the link elements this reader reads.
  TLinkSerialCounter LinkSerials;

  // Computes a new style entry from the document's style sheet.
  void CascadeStyle(TProperties& Entry, const std::string& TagName, const std::string& Class,
                    const std::string& Id, const TProperties* InlineStyle,
                    const char* PseudoClass) const;
  // Class, id and inline style of the current tag, as PushProperties takes them.
  std::string TagClass() const;
  std::string TagId() const;
  const TProperties* TagInlineStyle();

  // Finish the section: hand CurSection to CurCell (null is ignored) and set
  // it to null; the cell may free an empty section, so no pointer is kept.
  void FinishSection();
  // Start a section in CurCell for the top style, with the current link target.
  // Without attributes and outside a link it is only asked for: most such sections
  // are finished before anything goes into them, and then none is built.
  void StartSection(TAttributeList* Attributes);
  // CurSection, built first when it was asked for; null when none is open.
  TSection* OpenSection();
  bool HasOpenSection() const { return CurSection != nullptr || SectionAsked; }
  // Builds the asked-for section as StartSection would have: before anything it
  // was to be built from (the style stack, the link, the no-wrap mode) changes.
  void BuildAskedSection();
  // Start a preformatted section in CurCell for the top style (PRE, plain text).
  void StartPreformattedSection();
  // Appends a run of text to CurSection, which may take blanks off the token's
  // front: the token is not copied.
  void AppendTextRun(TokenObj& Token);
  // Frees CurSection without adding it, leaving nothing in the document's
  // lists that points into it.
  void DropOpenSection();
  // Opens a block for CurCell and the top style; CurCell becomes its content
  // cell. Returns the cell that holds the block.
  TCellBasic* OpenBlock();
  void DropLastBottomMargin(TCellBasic* Cell);
  // NOBR and its end: the token layer and the open section both follow it.
  void SetNoWrapMode(bool On);
  // SUB and SUP: the open section's script state.
  void SetSubSupState(TScriptShift State);

  // The bottom entry of the style stack: the style sheet's default entry.
  void PushBottomEntry();
  TStyleList* DocumentStyles() const;
  // The first block of the body: made by the reset, replaced when BODY is read.
  void MakeInitialBodyBlock();
  void ReplaceBodyBlock();
  // True while nothing of the body has been built and no element is open.
  bool InHeadState() const;
  void SetDocumentBackground(const std::string& ImageName, bool HasColor, TColor Color);
  void NoteHoverColorGiven();
  // Text of a linked style sheet and the base path its url() values count
  // from; false when nothing can be loaded.
  bool LoadLinkedSheet(const std::string& Href, std::string& Text, std::string& BasePath);
  // The form that new form controls join.
  void BeginForm();
  void EndForm();

  // ---- the body and its inline content (html_reader.cpp, inline_content.cpp)
  // Handles tokens until CurSymbol is in Terminators or the text ends.
  void ParseBody(const TSymbolSet& Terminators);
  // Reads a SCRIPT element (its start tag is current) through its end tag.
  void ParseScript();
  // Handles the construct at the current token; leaves the next unread token current.
  void ParseInline();
  void ParseParagraph(const TSymbolSet& Terminators);
  void ParseBreak(const TSymbolSet& Terminators);
  // Closes the open link, if any, and the A element.
  void EndAnchor();
  // FONT or BASEFONT: pushes "font" and applies SIZE, COLOR and FACE; false
  // when none of them was given.
  bool ApplyFontAttributes(THtmlSymbol Sym, bool InsidePre);

  // ---- lists (list_content.cpp)
  // OL, UL, DIR, MENU, DL, ADDRESS or BLOCKQUOTE; returns with the list's end tag
  // (or whatever stopped it) current. True when the caller is to read past it: the
  // list's own end tag, but not a symbol that ends the enclosing content.
  bool ParseList(THtmlSymbol ListSym, const TSymbolSet& Terminators);
  // LI, DD or DT in a list of the kind ListSym (symOrphanItem outside any list);
  // leaves the token that ended it current.
  void ParseListItem(THtmlSymbol ListSym, THtmlSymbol ItemSym, int32_t Number, char TypeChar,
                     bool Plain, const TSymbolSet& Terminators);

  // ---- tables (table_content.cpp)
  // TABLE with its rows, cells and caption; reads on past its end tag.
  void ParseTable();
  // The lower-case VALIGN of the current tag as a cell alignment, else Default.
  uint8_t VAlignAttribute(uint8_t Default) const;

 protected:
  bool HandlesIncludes() const override;
  void IncludeRequest(const std::string& Command, TStringList* Params, const char*& Buffer,
                      int& Size) override;
  void IdAttributeRead(const std::string& Name, int Pos) override;

 private:
  // Counts one level of block nesting for as long as it lives.
  class TNestingGuard {
   public:
    explicit TNestingGuard(THtmlReader& Reader) : FReader(Reader) { ++FReader.NestingDepth; }
    ~TNestingGuard() { --FReader.NestingDepth; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;
    static bool Full(const THtmlReader& Reader) { return Reader.NestingDepth >= MaxNestingDepth; }

   private:
    THtmlReader& FReader;
  };
  using TBodyHandler = void (THtmlReader::*)(const TSymbolSet& Terminators);
  using TBodyHandlers = std::array<TBodyHandler, HtmlSymbolCount>;
  static TBodyHandlers MakeBodyHandlers();

  TProperties* PushEntry(std::unique_ptr<TProperties> Entry);

  // The text section under construction; null when none is open. A plain one that
  // was asked for may not be built yet (SectionAsked): read it through OpenSection,
  // which builds it, or HasOpenSection.
  TSection* CurSection = nullptr;
  bool SectionAsked = false;

  // Entry points and the page's lifetime (html_reader.cpp).
  THtmlReadResult ParseHtmlText(TSectionList* Document, TBufferMode Mode,
                                const std::string* FileName, const char* Text, int Length);
  void Reset(TSectionList* Document, TBufferMode Mode, bool Includes);
  void ReadPageFile(const std::string& FileName);
  void RunHtmlParse();
  void ReadPlainText();
  void ClearPageState();
  THtmlReadResult TakeResult();

  // Head elements.
  std::string AttributeText(THtmlSymbol Sym, bool& Found) const;
  std::string AttributeText(THtmlSymbol Sym) const;
  void ParseTitle();
  void ParseBase();
  void ParseMeta();
  void ParseLink();
  void ParseBgSound();
  void ParseBodyTag();
  template <void (THtmlReader::*Handler)()>
  void HeadOnly(const TSymbolSet& Terminators);

  // Body elements.
  class TStyleElementSource;
  void ParseStyleElement(const TSymbolSet& Terminators);
  void ParseCenter(const TSymbolSet& Terminators);
  void ParseDivision(const TSymbolSet& Terminators);
  void ParseForm(const TSymbolSet& Terminators);
  void SkipToken(const TSymbolSet& Terminators);
  void InlineContent(const TSymbolSet& Terminators);
  void ListElement(const TSymbolSet& Terminators);
  void StrayListItem(const TSymbolSet& Terminators);
  void NextScriptToken();

  // Inline content (inline_content.cpp).
  void EnsureSection();
  void SwitchToTopFont();
  void PushElement(const std::string& TagName);
  void TakeTopBackground();
  void ParseStyleTag(bool IsStart);
  void ParseSubSup(bool IsStart);
  void RegisterAnchorName(const std::string& Value);
  void ParseAnchor();
  void ParseFontTag();
  void ParseHeading();
  // An A tag's HREF and NAME, without reading on.
  void ApplyAnchorTag();

  // PRE, HR and PAGE (pre_content.cpp).
  struct TPreState;
  void ParsePre();
  bool PreTag(TPreState& State);
  void FlushPending(TPreState& State);
  void FinishPreSection(TPreState& State);
  void ClosePreParagraph(TPreState& State);
  void ClosePreForm(TPreState& State);
  void ParseRule();
  void ParsePageBreak();
  // IMG and PANEL: a picture or a panel on the current line.
  void ParseImageOrPanel();

  // Form controls and image maps (form_content.cpp).
  void ParseFormControl();
  void ParseTextArea();
  void ReadSelectOptions(TFormControlObj* Control);
  void ReadTextAreaContent(TFormControlObj* Control);
  void NextTextAreaToken();
  // Inside PRE: the control's style is applied before a SELECT's options are read.
  void ReadPreFormControl(THtmlSymbol Symbol);
  // Reads MAP through its end; ReadPast reads the token after it too.
  void ParseMap(bool ReadPast = true);

  // The entry the last push made, until an entry is popped; and the entry of a
  // push refused at the depth limit, which belongs to no element.
  TProperties* FLastPushed = nullptr;
  std::unique_ptr<TProperties> FRefusedEntry;
  // Tables (table_content.cpp).
  struct TTableState;
  void EndTableCell(TTableState& Table);
  void EndTableRow(TTableState& Table);
  void ParseTableCell(TTableState& Table);
  void ParseTableRow(TTableState& Table);
  void ParseTableCaption(TTableState& Table);
  void ParseTextBetweenCells(TTableState& Table);
  void DiscardOpenCells(TTableState& Table);
  void CloseTable(TTableState& Table, std::unique_ptr<TTableBlock>& Block, bool SavedNoWrap);

  THtmlReaderHost FNoHost;
  THtmlReaderHost* FHost;
  // Include directives are read in HTML pages only.
  bool FIncludesOn = false;
  // The page text being read, released when the read ends.
  std::string FPageText;
  // The content cell of the body block: the head state lasts while it is empty.
  TCellBasic* FBodyCell = nullptr;
  THtmlReadResult FResult;
};

// Windows font charset named by a META content type, or -1.
int CharsetFromContentType(const std::string& Content);
