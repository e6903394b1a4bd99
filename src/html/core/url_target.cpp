#include "html/core/url_target.h"

int32_t LinkSerialCounter = 10;

void TUrlTarget::SetLink(const std::string& AUrl, const std::string& ATarget) {
  Url = AUrl;
  Target = ATarget;
  Serial = LinkSerialCounter;
  // The counter wraps instead of overflowing on pages with billions of links.
  LinkSerialCounter = static_cast<int32_t>(static_cast<uint32_t>(LinkSerialCounter) + 1u);
}

void TUrlTarget::CopyLink(const TUrlTarget& Source) {
  Url = Source.Url;
  Target = Source.Target;
  Serial = Source.Serial;
}

void TUrlTarget::ClearLink() {
  Url.clear();
  Target.clear();
  Serial = 0;
}
