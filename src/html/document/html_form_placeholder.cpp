/*
 * Defines the form's destructor outside the header, which only declares TFormControlObj.
 */
#include "html/document/html_form_placeholder.h"

#include "html/document/document_parts.h"

ThtmlForm::~ThtmlForm() = default;
