#include "app/startup.h"

#include "uilib/singleapp/qtsingleapplication.h"

#include <QWidget>

int runEditor(int argc, char **argv)
{
    QtSingleApplication app(argc, argv);
    if (app.isRunning())
        return app.sendMessage(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()) ? 0 : 1;
    QWidget window;
    window.show();
    return app.exec();
}
