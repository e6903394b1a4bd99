#pragma once
// The reader's document-building state and the common steps by which the
// element handlers add sections and blocks to the document.
//
// Every call into the document model, the viewer and the form model goes
// through the functions of this file, so that the handlers read like the
// steps they carry out.

#include <cstdint>
#include <functional>
#include <string>

#include "html/core/attributes.h"
#include "html/core/token_obj.h"
#include "html/style/properties.h"

class TBlock;
class TCellBasic;
class TSection;
class TSectionList;
class TStyleList;
class TUrlTarget;

extern TSectionList* DocList;
// The cell that receives finished sections and new blocks.
extern TCellBasic* CurCell;
// The text section under construction; null when none is open.
extern TSection* CurSection;
extern TBlock* DocBodyBlock;
extern TUrlTarget* CurUrlTarget;
extern bool InLink;
extern int BaseFontLevel;

// Block handlers call each other recursively; nesting deeper than this is
// read as if the deeper block tags were not there.
constexpr int MaxNestingDepth = 200;
extern int NestingDepth;

// Counts one level of block nesting for as long as it lives.
class TNestingGuard {
 public:
  TNestingGuard() { ++NestingDepth; }
  ~TNestingGuard() { --NestingDepth; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;
  static bool Full() { return NestingDepth >= MaxNestingDepth; }
};

// Computes a new style entry from the document's style sheet.
void CascadeStyle(TProperties& Entry, const std::string& TagName, const std::string& Class,
                  const std::string& Id, const TProperties* InlineStyle, const char* PseudoClass);

// Class, id and inline style of the current tag, as PushProperties takes them.
std::string TagClass();
std::string TagId();
const TProperties* TagInlineStyle();

// Finish the section: hand CurSection to CurCell (null is ignored) and set
// it to null; the cell may free an empty section, so no pointer is kept.
void FinishSection();
// Start a section in CurCell for the top style, with the current link target.
void StartSection(TAttributeList* Attributes);
// Appends a run of text to CurSection.
void AppendTextRun(const TokenObj& Token);
// Frees CurSection without adding it, leaving nothing in the document's
// lists that points into it.
void DropOpenSection();
// Opens a block for CurCell and the top style; CurCell becomes its content
// cell. Returns the cell that holds the block.
TCellBasic* OpenBlock();
void DropLastBottomMargin(TCellBasic* Cell);

// The bottom entry of the style stack: the style sheet's default entry.
void PushBottomEntry();
TStyleList* DocumentStyles();
// An ID value with its source position, for the document's id list.
void RegisterIdName(const std::string& Name, int Pos);

// The first block of the body: made by the reset, replaced when BODY is read.
void MakeInitialBodyBlock();
void ReplaceBodyBlock();
// True while nothing of the body has been built and no element is open.
bool InHeadState();

// The viewer that owns the document, or null.
TObject* DocumentViewer();
bool SenderIsViewer();
int ViewerMarginWidth();
int ViewerMarginHeight();
void SetDocumentBackground(const std::string& ImageName, bool HasColor, TColor Color);
void NoteHoverColorGiven();
// Text of a linked style sheet and the base path its url() values count
// from; false when nothing can be loaded.
bool LoadLinkedSheet(const std::string& Href, std::string& Text, std::string& BasePath);

// The form that new form controls join.
void BeginForm();
void EndForm();

// The document's script event.
bool HasScriptHandler();
void CallScriptHandler(const std::string& Name, const std::string& Language, std::string Script);

// Start a section of the preformatted kind (plain text).
void StartPreformattedSection();
// Forgets the document and its cells at the end of a parse.
void ClearBuildingState();
