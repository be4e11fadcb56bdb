#include <QApplication>

#include "main/frmmain.h"
#include "main/grassicon.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(GrassIcon());
    frmMain window;
    window.show();
    return QApplication::exec();
}
