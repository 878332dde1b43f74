// Everything the tool's code uses of the operating system, under the names it calls it by.
#pragma once

#include "comm.h"
#include "events.h"
#include "handles.h"
#include "threads.h"
#include "tick_count.h"
#include "windef.h"
#include "winerror.h"
#include "winmsg.h"
