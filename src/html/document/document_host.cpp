/*
 * Gives each request a harmless default: no action, a null answer or the reference unchanged, so
 * that a host overrides just the requests it serves.
 */
#include "html/document/document_host.h"

void TDocumentHost::RepaintRequest() {}
void TDocumentHost::RepaintRequest(const TRect& Area) {}
void TDocumentHost::StartAnimationClock(unsigned IntervalMs) {}
void TDocumentHost::StopAnimationClock() {}
void TDocumentHost::ReportLayoutError(const std::string& Message) {}
std::string TDocumentHost::ResolveFileName(const std::string& Reference) {
  return Reference;
}
TWinControl* TDocumentHost::ControlParent() {
  return nullptr;
}
TObject* TDocumentHost::EventSender() {
  return nullptr;
}
