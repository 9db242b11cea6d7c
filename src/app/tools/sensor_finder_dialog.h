#pragma once
// "查找传感器": a modal window that searches the port the main window uses for a sensor of
// unknown baud rate and address, and offers to apply and save what it finds.
//
// While it is open the main window's port is lent to it (closed), so no request of the main
// window goes out; on closing, the port is given back as it was (same port, same rate) unless a
// finding was applied, which changes the rate. "保存" runs the same save as "保存设置"; the port
// is lent again after it until the finder is closed. A cyclic run the opening stopped is named
// before the search starts, and resumed on closing through "循环" when the user leaves that ticked.

#include "app/tools/sensor_finder.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace co2 {

class frmMain;
class SerialLink;

class SensorFinderDialog : public QDialog {
    Q_OBJECT
public:
    // portNumber: the COMn the main window uses. The cyclic run must have been stopped before;
    // runWasStopped: one was going.
    SensorFinderDialog(frmMain &window, SerialLink &link, std::int16_t portNumber, bool runWasStopped,
                       const QString &programDir);
    ~SensorFinderDialog() override;

    void done(int result) override;
    SensorFinder &finder() { return m_finder; }

    QCheckBox *otherRates;
    QLabel *runStopped; // shown when opening the finder stopped a cyclic run
    QCheckBox *resumeRun; // with it: "循环" again on closing
    QSpinBox *firstAddress, *lastAddress;
    QLabel *port, *note, *result;
    QProgressBar *progress;
    QPushButton *startButton, *cancelButton, *applyButton, *saveButton, *closeButton;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SearchPlan plan() const;
    void describePlan();
    void startSearch();
    void showTry(const Probe &probe, int probeNumber);
    void setSearching(bool searching);
    void showOutcome(SensorFinder::Outcome outcome, SensorFinding finding);
    void apply();
    void save();
    int rateListPosition(std::int32_t baud) const;
    // The window is never lower than its wrapped texts need at its width (a top-level window
    // does not follow its layout's height for width by itself): called when a text changes.
    void keepTextsWhole();
    void showResult(const QString &text);

    frmMain &m_window;
    SerialLink &m_link;
    QString m_programDir;
    std::int16_t m_portNumber;
    SensorFinder m_finder;
    std::optional<SensorFinding> m_finding;
    bool m_reopenMainPort;
    bool m_portGivenBack = false;
};

} // namespace co2
