#pragma once
// "地址分配": the addressing line in a window. A plan (a start address and a count, or a CSV of
// target address and label) and its log; for each new sensor the window asks for it to be
// connected alone, and "分配地址" finds it, checks the target silent, writes the address, reads it
// back at the new address and reads its device text, on the main window's line in turns with
// the window. A sensor refused or failed keeps the plan at its row.

#include "app/tools/sensor_job_runner.h"
#include "core/address_assignment.h"

#include <QDialog>

#include <memory>
#include <set>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace co2 {

class RequestLine;

class AddressingDialog : public QDialog {
    Q_OBJECT
public:
    AddressingDialog(QWidget &window, RequestLine &line);
    ~AddressingDialog() override;

    // The plan from the fields: the plan file when one is named, else the start and count. False,
    // and why in the status, when it cannot be read.
    bool loadPlan();
    // The next sensor of the plan, as "分配地址" does.
    void assignNext();

    QSpinBox *startAddress, *count, *defaultAddress;
    QLineEdit *planFile, *recordFile;
    QPushButton *planButton, *recordButton, *loadButton, *assignButton, *closeButton;
    QLabel *status;
    QTableWidget *table;

signals:
    void assignmentFinished(co2::AddressOutcome outcome);

private:
    void finishAssignment(SensorJobRunner::Outcome outcome);
    void showRow(int row, const QString &result, const QString &detail);
    void askForNext();

    SensorJobRunner m_runner;
    AddressPlan m_plan;
    std::set<std::uint8_t> m_given;
    int m_row = 0; // the plan's row under way
    std::unique_ptr<AddressAssignment> m_assignment;
};

} // namespace co2
