#include "platform/message_box.h"
#include "app/co2_tool.h"
#include "app/frm_main.h"
#include "platform/serial_facility.h"
#include "platform/stop_signals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // comm.set and the ports/ links live in the program's own folder.
    const QString programDir = QCoreApplication::applicationDirPath();
    const auto port = co2::createSerialFacility(programDir);
    co2::ModalMessageBoxes boxes;
    co2::Co2Tool tool(*port, boxes, programDir);
    boxes.setParent(&tool.window());
    tool.load();
    tool.window().show();
    co2::quitOnStopSignals(app);
    return app.exec();
}
