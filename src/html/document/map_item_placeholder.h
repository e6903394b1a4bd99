#pragma once
// Placeholder until client-side image maps are built: the document only
// keeps and frees them.

#include "platform/types.h"

class TMapItem : public TObject {};
