#pragma once
// Controls, panels, scroll bars, timers and cursors.

#include "platform/application.h"
#include "platform/control.h"
#include "platform/cursors.h"
#include "platform/panel.h"
#include "platform/scroll_bar.h"
#include "platform/timer.h"
