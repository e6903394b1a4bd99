#pragma once
// Web addresses the reader hands to the desktop: links of pages and web-search queries. Texts
// are windows-1251 bytes; what goes out is an encoded address.

#include <string>

// True when a link of a page, with its blanks removed, is a web address: its scheme is http
// or https, in any case, followed by "//".
bool IsWebLink(const std::string& Src);

// The address handed to the desktop for a web link: every blank removed (page writers break
// long addresses), letters beyond ASCII as the percent-encoded UTF-8 of their windows-1251
// character, and characters an address cannot hold percent-encoded. Reserved characters and
// escapes already there are kept, so the address means what it said.
std::string WebLinkAddress(const std::string& Src);

// The address of a web search: the engine's query prefix (encoded as a link) followed by the
// search text with everything but letters, digits and "-._~" percent-encoded, so that "&",
// "#", "+" and blanks stay part of the query.
std::string SearchQueryAddress(const std::string& QueryPrefix, const std::string& Text);
