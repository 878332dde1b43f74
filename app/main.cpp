// The program's entry: the one application object, constructed before main, and the
// framework's entry routine that runs it.

#include "ComDlgApp.h"

CComDlgApp g_app;

int main(int argc, char* argv[]) {
    return AfxWinMain(argc, argv);
}
