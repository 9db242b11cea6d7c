#pragma once
// "配置快照": snapshots of the sensors' configuration in a window, on the main window's line in
// turns with the window. "读取快照" reads the device text and the three parameters of each address
// into a JSON file; "比较" sets a snapshot against another one or against the sensors now, the
// fields that differ highlighted; "应用到…" writes chosen parameters of a snapshot to the addresses,
// after a question that names them and the values, each value read back, one result row each.

#include "app/tools/sensor_job_runner.h"
#include "app/tools/snapshot_file.h"
#include "core/parameter_apply.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace co2 {

class RequestLine;

class SnapshotDialog : public QDialog {
    Q_OBJECT
public:
    // confirm: asks the question before a write; true to write.
    using Confirm = std::function<bool(const QString &question)>;

    // portName: the port the line runs on now, for the snapshot's file.
    SnapshotDialog(QWidget &window, RequestLine &line, std::function<QString()> portName, Confirm confirm);
    ~SnapshotDialog() override;

    // For a window that lists the bus: these addresses into the address field, then read.
    void snapshotAddresses(const std::vector<std::uint8_t> &addresses);

    void readSnapshot();
    void compare();
    void apply();
    bool isBusy() const { return m_runner.isRunning(); }

    QLineEdit *addresses, *site, *snapshotFile, *otherFile;
    QSpinBox *sourceAddress;
    QCheckBox *parameterChecks[kParameterRows];
    QPushButton *readButton, *compareButton, *applyButton, *closeButton;
    QLabel *status;
    QTableWidget *table;

signals:
    void finished(); // a read, comparison or application ended

private:
    std::optional<std::vector<std::uint8_t>> addressList();
    // Runs the job; then when it ran to its end.
    void run(std::unique_ptr<SensorJob> job, std::function<void()> then);
    void jobEnded(SensorJobRunner::Outcome outcome);
    void showComparison(const Snapshot &before, const Snapshot &after);
    void showResults(const std::vector<ApplyResult> &results);
    Snapshot snapshotOf(const std::vector<SensorRecord> &records) const;
    void setBusy(bool busy);

    SensorJobRunner m_runner;
    std::function<QString()> m_portName;
    Confirm m_confirm;
    std::unique_ptr<SensorJob> m_job;
    std::function<void()> m_then;
};

} // namespace co2
