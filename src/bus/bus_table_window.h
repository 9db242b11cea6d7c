#pragma once
// "总线监视": the sensors of one bus polled in turn on a request line, one row per address with
// its reading, counts, response times and stability over the chosen span. The rows come from the
// last survey, a saved baseline or typed addresses, each with a label kept in the baseline file.
// A double click opens the trend of that address (a trend window of its own); "生成报告…" reads
// the calibration parameters and writes the commissioning report.

#include "app/tools/exchange_tools.h"
#include "bus/bus_parameter_reader.h"
#include "bus/bus_poller.h"
#include "bus/bus_table_model.h"
#include "core/survey_result.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

namespace co2 {

class frmMain;
class MessageBoxes;

class BusTableWindow : public QWidget {
    Q_OBJECT
public:
    // lastSurvey: the rows of the last bus survey; portText: the port and its adapter as shown.
    BusTableWindow(frmMain &window, RequestLine &line, MessageBoxes &boxes, TrendWindowMaker makeTrend,
                   std::function<std::vector<SurveyRow>()> lastSurvey, QString portText);
    ~BusTableWindow() override;

    // What the buttons do once a file is chosen; false (and the reason shown) when it fails.
    bool takeAddresses(); // from the address box
    void takeLastSurvey();
    bool takeBaseline(const QString &path);
    bool startPolling();
    void stopPolling();
    // Reads the parameters, then writes the report (PDF, or HTML for a .html path); reportDone
    // tells how it went. Polling pauses meanwhile and goes on after.
    void writeReport(const QString &path);
    // The trend window of the row at the model's position (made when first asked for).
    QWidget *openTrend(std::size_t position);

    BusTableModel &model() { return *m_model; }
    BusPoller &poller() { return m_poller; }

    QLineEdit *addresses, *site, *technician;
    QComboBox *interval, *span;
    QSpinBox *silentRounds;
    QCheckBox *openReport;
    QLabel *port, *status;
    QTableView *table;
    QPushButton *takeButton, *fromSurveyButton, *fromBaselineButton, *startButton, *stopButton, *reportButton;

signals:
    void reportDone(const QString &path, bool written);
    // Every exchange of the table, with its row's label (for the session log).
    void exchanged(const co2::Exchange &exchange, std::uint8_t address, const QString &label);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setRows(const std::vector<std::pair<std::uint8_t, std::string>> &labelled);
    void showPolling(bool polling);
    void recordExchange(std::uint8_t address, const Exchange &exchange);
    void finishReport(const QString &path, bool resume);

    frmMain &m_window;
    RequestLine &m_line;
    MessageBoxes &m_boxes;
    TrendWindowMaker m_makeTrend;
    std::function<std::vector<SurveyRow>()> m_lastSurvey;
    QElapsedTimer m_clock;
    BusTableModel *m_model;
    QSortFilterProxyModel *m_sorted;
    BusPoller m_poller;
    BusParameterReader m_parameters;
    QTimer m_ageTimer;
    std::map<std::uint8_t, QPointer<QWidget>> m_trends;
    bool m_reporting = false;
};

} // namespace co2
