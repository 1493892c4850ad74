/*
 * Hands the command line to the application object, then returns 0.
 */
#include "controller/ui/KestrunDlg.h"

CKestrunApp theApp;

int main(int argc, char** argv) {
    theApp.InitInstance(argc, argv);
    return 0;
}
