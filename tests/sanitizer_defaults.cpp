// Linked into the tests and the reader when they are built under the address
// sanitizer: leak reports that are not the reader's own.
extern "C" const char* __lsan_default_suppressions() {
  return
      // The system's font and sound libraries keep a few blocks for the life of
      // the process.
      "leak:libfontconfig\n"
      "leak:libpulse\n"
      // An exception that a handler lets out unwinds through the class library's
      // event dispatch, which then drops its copy of the event and its guard.
      "leak:QSinglePointEvent::QSinglePointEvent\n"
      "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
