#pragma once
// The HTML reader's entry points, its body loop and the head elements.
//
// The reader builds the document in one pass without an element tree: an
// element is open while the handler that met its start tag runs, and its
// computed style is an entry of StyleStack.

#include <functional>
#include <string>

#include "html/reader/html_chars.h"
#include "html/core/html_symbols.h"

class TSectionList;

// Background sound: (Sender, SRC, Loop, Terminate).
using TSoundType =
    std::function<void(TObject* Sender, const std::string& Src, int Loop, bool Terminate)>;
// META: (Sender, HttpEq, Name, Content).
using TMetaType = std::function<void(TObject* Sender, const std::string& HttpEq,
                                     const std::string& Name, const std::string& Content)>;

// Outputs of the last parse, kept for the viewer.
extern std::string DocTitle;
extern std::string DocBase;
extern std::string DocBaseTarget;
extern TSoundType OnSoundRequest;
extern TMetaType OnMeta;

// Each fills a document that the caller has cleared and given its defaults.
// Errors while the page is read end the parse quietly and keep what was
// built; a file that cannot be read raises EInOutError.
void ParseHtmlFromFile(TSectionList* Document, const std::string& FileName,
                       const TIncludeType& AOnInclude, const TSoundType& AOnSoundRequest,
                       const TMetaType& AOnMeta);
void ParseHtmlFromBuffer(TSectionList* Document, const char* Text, int Length,
                         const TIncludeType& AOnInclude, const TSoundType& AOnSoundRequest,
                         const TMetaType& AOnMeta);
void ParseTextFromFile(TSectionList* Document, const std::string& FileName);

// Handles tokens until CurSymbol is in Terminators or the text ends.
void ParseBody(const TSymbolSet& Terminators);

// Reads a SCRIPT element (its start tag is current) through its end tag.
void ParseScript();

// Windows font charset named by a META content type, or -1.
int CharsetFromContentType(const std::string& Content);
