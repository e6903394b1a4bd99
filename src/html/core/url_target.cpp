#include "html/core/url_target.h"

int32_t TLinkSerialCounter::Take() {
  const int32_t Serial = FNext;
  // The counter wraps instead of overflowing on pages with billions of links.
  FNext = static_cast<int32_t>(static_cast<uint32_t>(FNext) + 1u);
  return Serial;
}

void TUrlTarget::SetLink(const std::string& AUrl, const std::string& ATarget,
                         TLinkSerialCounter& Serials) {
  Url = AUrl;
  Target = ATarget;
  Serial = Serials.Take();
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
