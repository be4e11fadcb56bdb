// Placeholder for the save command; frmMain::cmdSave_Click is defined here.
#include "main/frmmain.h"

void frmMain::cmdSave_Click() {}
