// Image-map coordinates and form attributes from arbitrary bytes. The first
// line is an AREA's SHAPE and COORDS, asked for its link at points around
// every number it gave; the rest is read as the inside of a FORM, laid out,
// submitted, reset and submitted again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/core/attributes.h"
#include "html/core/url_target.h"
#include "html/document/form_controls.h"
#include "html/document/image_maps.h"
#include "html/document/inline_objects.h"
#include "html/document/section_list.h"
#include "html/reader/html_reader.h"
#include "platform/canvas.h"
#include "platform/string_list.h"

namespace {

void FuzzArea(const std::string& line) {
  const std::size_t cut = line.find(' ');
  const std::string shape = line.substr(0, cut);
  // A line without a blank is all shape. The test is needed because npos + 1 wraps to 0, which
  // would make the whole line the coordinates too.
  const std::string coords = cut == std::string::npos ? std::string() : line.substr(cut + 1);
  TAttributeList attributes;
  attributes.Add(new TAttribute(symHref, 0, "a.htm"));
  attributes.Add(new TAttribute(symShape, 0, shape));
  attributes.Add(new TAttribute(symCoords, 0, coords));
  TMapItem map;
  map.AppendArea(&attributes);
  // Reads the same text directly, so that the count and range of the numbers can be checked and
  // used as probes.
  const std::vector<int> numbers = ReadAreaCoords(coords);
  if (numbers.size() > MaxAreaCoords) std::abort();
  for (int n : numbers) {
    if (n < -MaxMapCoordinate || n > MaxMapCoordinate) std::abort();
    // Probes run across the diagonal: for 10 they are (9, 11), (10, 10) and (11, 9).
    for (int d : {-1, 0, 1}) {
      TUrlTarget* target = nullptr;
      if (map.AreaAt(n + d, n - d, target)) {
        if (!target || target->Url != "a.htm") std::abort();
        // On a hit the target belongs to the caller, so it is freed here.
        delete target;
      }
    }
  }
}

void FuzzForm(const std::string& body, int width) {
  auto doc = std::make_unique<TSectionList>();
  doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                   false, true, DEFAULT_CHARSET, 5, 10);
  int submitted = 0;
  doc->SubmitRequest = [&submitted](TObject*, const std::string&, const std::string&,
                                    const std::string&, const std::string& method,
                                    TStringList* results) {
    // The longest method name expected is "post"; the handler also owns the results and must free
    // them.
    if (method.size() > 4) std::abort();
    ++submitted;
    delete results;
  };
  // The form is left open, so the body may close it and start others.
  const std::string page = "<form method=post action=x.htm>" + body;
  THtmlReader reader;
  reader.ParseHtmlFromBuffer(doc.get(), page.data(), static_cast<int>(page.size()));
  int maxWidth = 0, curs = 0;
  doc->ComputeLayout(platform::ScreenCanvas(), 0, width, 400, maxWidth, curs);
  for (ThtmlForm* form : *doc->Forms) {
    for (TFormControlObj* control : form->ControlList) {
      if (control->HostedWidth < 0 || control->HostedWidth > MaxObjectSize ||
          control->HostedHeight < 0 || control->HostedHeight > MaxObjectSize)
        std::abort();
    }
    // The second submission collects from controls that have just been reset.
    form->CollectAndSubmit("go=1");
    form->ResetAllControls();
    form->CollectAndSubmit(std::string());
  }
  // Every form must have reached the handler exactly twice, so three forms give six calls.
  if (submitted != 2 * doc->Forms->Count()) std::abort();
  doc->ClearDocument();
}

}  // namespace

// The first byte serves twice, as the start of the shape and as the layout width, which runs from
// 20 to 785: "r" is 114 and gives 362. Empty input has no byte to read and takes 400.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = text.find('\n');
  FuzzArea(text.substr(0, eol));
  // Without a line break the whole input goes to the area and the form gets an empty body.
  FuzzForm(eol == std::string::npos ? std::string() : text.substr(eol + 1),
           size > 0 ? 20 + data[0] * 3 : 400);
  return 0;
}
