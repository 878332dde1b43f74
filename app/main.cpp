// The program's entry: the one application object, constructed before main, and the
// framework's entry routine that runs it.

#include "ComDlgApp.h"
#include "port_mapping.h"

#include <cstdio>
#include <string>

CComDlgApp g_app;

int main(int argc, char* argv[]) {
    // Said once, before the probe: otherwise a mistyped COMDLG_PORTS shows only as an empty
    // port list.
    if (const std::string warning = PortMappingWarning(); !warning.empty()) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    return AfxWinMain(argc, argv);
}
