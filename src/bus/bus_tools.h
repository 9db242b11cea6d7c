#pragma once
// The bus table in the tools menu: "总线监视…" (Ctrl+M), on the line it is given (the main
// window's port shared in turns), its rows from the last survey of the port tools.

#include "app/tools/exchange_tools.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace co2 {

class BusTableWindow;
class Co2Tool;
class MessageBoxes;
class RequestLine;

class BusTools : public QObject {
    Q_OBJECT
public:
    // programDir: where the port links are (for the port's description).
    BusTools(Co2Tool &tool, RequestLine &line, MessageBoxes &boxes, TrendWindowMaker makeTrend, QString programDir);
    ~BusTools() override;

    void openBusTable();
    BusTableWindow *busTable() const;

private:
    Co2Tool &m_tool;
    RequestLine &m_line;
    MessageBoxes &m_boxes;
    TrendWindowMaker m_makeTrend;
    QString m_programDir;
    QPointer<BusTableWindow> m_table;
};

} // namespace co2
