#pragma once
// What the document asks of the control that shows it. The document knows no
// window, timer or message box: its host does that for it. Each request does
// nothing here, as for a document that is shown nowhere.

#include <string>

#include "platform/types.h"

class TWinControl;

class TDocumentHost {
 public:
  virtual ~TDocumentHost() = default;

  // The look of something shown changed (the link or picture under the
  // mouse): the view is to be painted again.
  virtual void RepaintRequest();
  // The same for one rectangle of the view (where a picture shows its next
  // frame).
  virtual void RepaintRequest(const TRect& Area);
  // The clock of animated pictures: from now on the document's AnimateTick
  // every IntervalMs milliseconds, until it is stopped.
  virtual void StartAnimationClock(unsigned IntervalMs);
  virtual void StopAnimationClock();
  // A section that layout had to drop, with the reason. Layout goes on; the
  // host tells the user once it has ended.
  virtual void ReportLayoutError(const std::string& Message);
  // The full path of a picture the page names (a background picture), as the
  // page's own references are resolved.
  virtual std::string ResolveFileName(const std::string& Reference);
  // The window that panels of the page are placed on, and the sender the
  // document names in the events it raises for the host.
  virtual TWinControl* ControlParent();
  virtual TObject* EventSender();
};
