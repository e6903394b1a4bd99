#pragma once
// What the HTML reader asks of the program that shows the page (the viewer).
// Every answer has a default: a reader without a host reads as a viewer with
// its own defaults and no event handlers would.

#include <string>

class TMemoryStream;
class TStringList;

class THtmlReaderHost {
 public:
  virtual ~THtmlReaderHost() = default;

  // The full path of a reference of the page being read.
  virtual std::string ResolveFileName(const std::string& Reference) { return Reference; }
  // A linked style sheet, asked for before any file is read: true when the
  // host serves sheets itself, with the stream it keeps (null: none); false
  // to have the reader read the file ResolveFileName names.
  virtual bool StreamRequest(const std::string& Src, TMemoryStream*& Stream) { return false; }
  // The BODY margins where the page gives none.
  virtual int DefaultMarginWidth() { return 10; }
  virtual int DefaultMarginHeight() { return 5; }

  // Include directives (<!--#command params-->) are read only where this
  // answers true; elsewhere they are comments.
  virtual bool HandlesIncludes() { return false; }
  // Params are the directive's, owned by the reader for the call; a text
  // given in Buffer (BuffSize > 0) is read in the directive's place and must
  // stay alive while the page is read.
  virtual void IncludeRequest(const std::string& Command, TStringList* Params, const char*& Buffer,
                              int& BuffSize) {}
  // BGSOUND in the head.
  virtual void SoundRequest(const std::string& Src, int Loop, bool Terminate) {}
  // META in the head.
  virtual void MetaFound(const std::string& HttpEq, const std::string& Name,
                         const std::string& Content) {}
  // The text of SCRIPT elements is collected only where this answers true.
  virtual bool HandlesScripts() { return false; }
  virtual void ScriptFound(const std::string& Name, const std::string& Language,
                           const std::string& Script) {}
};
