// Everything of the window system that the tool's dialog code uses.
#pragma once

#include "afxapp.h"
#include "afxctrl.h"
#include "afxdd.h"
#include "afxdlg.h"
#include "afxgdi.h"
#include "afxmsg.h"
#include "afxtypes.h"
#include "afxwnd.h"
