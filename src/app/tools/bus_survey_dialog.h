#pragma once
// "总线巡检": a modal window that probes every address of a range on the main window's port, K
// times each with the chosen read, and shows each address's state, last reading, device text,
// response times and error rate, with the hints their patterns give. The survey can be saved as
// a baseline (JSON), compared with a saved one and exported as CSV.
//
// While it is open the main window's port is lent to it as to the sensor finder, and given back
// as it was when it closes.

#include "app/tools/bus_survey.h"
#include "app/tools/survey_baseline_file.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace co2 {

class frmMain;
class SerialLink;

class BusSurveyDialog : public QDialog {
    Q_OBJECT
public:
    // The cyclic run must have been stopped before. portNumber: the COMn the main window uses.
    BusSurveyDialog(frmMain &window, SerialLink &link, std::int16_t portNumber, const QString &programDir);
    ~BusSurveyDialog() override;

    void done(int result) override;

    // What the buttons do once a file is chosen; false (and the reason shown) when it fails.
    bool saveBaseline(const QString &path);
    bool compareWithBaseline(const QString &path);
    bool exportCsv(const QString &path);

    QComboBox *rate, *read;
    QSpinBox *firstAddress, *lastAddress, *probesPerAddress;
    QLineEdit *site, *technician;
    QLabel *port, *note, *status, *hints, *comparison;
    QProgressBar *progress;
    QTableWidget *table;
    QPushButton *startButton, *cancelButton, *saveBaselineButton, *compareButton, *exportButton, *closeButton;

signals:
    // A survey ended (done, cancelled or its port lost) with these rows.
    void surveyed(const std::vector<co2::SurveyRow> &rows);

private:
    SurveySettings settings() const;
    void describePlan();
    void startSurvey();
    void setSurveying(bool surveying);
    void showProgress(int done, int total, int address);
    void showOutcome(BusSurvey::Outcome outcome);
    void fillTable();
    SurveyRecord record() const;
    QString askFile(bool saving, const char *filter, const QString &suffix);

    frmMain &m_window;
    SerialLink &m_link;
    QString m_programDir;
    std::int16_t m_portNumber;
    BusSurvey m_survey;
    QDateTime m_surveyedAt;
    bool m_reopenMainPort;
    bool m_portGivenBack = false;
};

} // namespace co2
