#pragma once
// The inline objects of a text section as line breaking and painting see them:
// pictures and panels (one marker character and a box on a line, maybe
// floated, in image_obj.h and panel_obj.h) and form controls (one marker
// character and a hosted window control, in form_controls.h).

#include "html/document/floating_obj.h"
#include "html/document/form_controls.h"
#include "html/document/image_obj.h"
#include "html/document/panel_obj.h"
