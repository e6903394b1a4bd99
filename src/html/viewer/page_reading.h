#pragma once
// The viewer's one doorway to the HTML reader: every page kind is read into the
// document through this call.

#include <string>

#include "html/reader/html_reader.h"
#include "html/viewer/viewer_types.h"

class TSectionList;

// Reads FileName into the document, which has been cleared and given its defaults.
// Errors of the file itself pass to the caller.
THtmlReadResult ReadPageIntoDocument(THtmlReader& reader, TSectionList* document, TPageKind kind,
                                     const std::string& fileName);

// The one-tag page that shows a picture file; the name is escaped so that quotes and
// markup in a file name stay part of the name.
std::string ImagePageSource(const std::string& fileName);
