#pragma once
// The viewer's one doorway to the HTML reader: every page kind is read into the
// document through these calls.

#include <string>

#include "html/viewer/viewer_types.h"

class TPageViewer;

struct TPageReadResult {
  std::string Title;
  std::string Base;
  std::string BaseTarget;
};

// Reads FileName into the viewer's document, which has been cleared and given its
// defaults. Errors of the file itself pass to the caller.
void ReadPageIntoDocument(TPageViewer& viewer, TPageKind kind, const std::string& fileName);

// TITLE, BASE HREF and BASE TARGET of the page read last.
TPageReadResult LastPageReadResult();

// The one-tag page that shows a picture file; the name is escaped so that quotes and
// markup in a file name stay part of the name.
std::string ImagePageSource(const std::string& fileName);
