// Form controls and the viewer: a submitted form reaches the application after the
// click that submitted it, and a control that takes the focus is scrolled into view.
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "platform/application.h"

namespace {

// A control this close to the bottom of the view, or below, is brought to the middle.
constexpr int kControlViewMargin = 20;

}  // namespace

void TPageViewer::SetOnFormSubmit(TFormSubmitEvent Value) {
  on_form_submit_ = std::move(Value);
  if (on_form_submit_) {
    document_->SubmitRequest = [this](TObject* sender, const std::string& action,
                                      const std::string& target, const std::string& encType,
                                      const std::string& method, TStringList* results) {
      QueueFormSubmit(sender, action, target, encType, method, results);
    };
  } else {
    document_->SubmitRequest = nullptr;
  }
}

void TPageViewer::QueueFormSubmit(TObject*, const std::string& Action, const std::string& Target,
                                  const std::string& EncType, const std::string& Method,
                                  TStringList* Results) {
  if (!on_form_submit_) return;
  form_action_ = Action;
  form_target_ = Target;
  form_enc_type_ = EncType;
  form_method_ = Method;
  form_results_ = Results;
  platform::PostCall(this, [this] {
    if (on_form_submit_) {
      on_form_submit_(this, form_action_, form_target_, form_enc_type_, form_method_,
                      form_results_);
    }
  });
}

void TPageViewer::ScrollControlIntoView(TObject* Sender) {
  auto* control = dynamic_cast<TIDObject*>(Sender);
  if (!control) return;
  const int y = control->DocumentY();
  if (y < ScrollY() || y > ScrollY() + ClientHeight() - kControlViewMargin) {
    SetScrollY(y - ClientHeight() / 2);
    Invalidate();
  }
}
