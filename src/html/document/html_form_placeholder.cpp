#include "html/document/html_form_placeholder.h"

#include "html/document/pending_parts.h"

ThtmlForm::~ThtmlForm() = default;
