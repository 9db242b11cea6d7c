#pragma once
// The window of a calibration session "校准": the kind, the reference and what it is, the
// conditions, who and where, the sensor's address (the main window's 设备地址 by default), the
// stability rule and the tolerance; the live reading with its σ, slope and how long it has been
// stable; the steps (as-found, the span's proposal or a register by hand, as-left), cancel, and
// the certificate. It sends on the request line it is handed.

#include "calibration/calibration_session.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace co2 {

class RequestLine;

class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    // A yes-or-no question; true for yes. A message box unless a test gives its own.
    using Ask = std::function<bool(QWidget *parent, const QString &question)>;

    CalibrationDialog(QWidget *parent, RequestLine &line, int defaultAddress);
    ~CalibrationDialog() override;

    void setAsk(Ask ask) { m_ask = std::move(ask); }
    CalibrationSession *session() const { return m_session.get(); }
    // Writes the certificate: HTML for a path ending in .html, else PDF. False with the reason
    // shown in the note.
    bool saveCertificate(const QString &path);

    QComboBox *kind, *referenceKind, *parameterRow;
    QDoubleSpinBox *referenceValue, *uncertainty, *maxSigma, *maxSlope, *toleranceAbsolute, *toleranceRelative,
        *maxChange;
    QSpinBox *address, *stableSeconds;
    QLineEdit *model, *serialNumber, *certificateNumber, *temperature, *humidity, *technician, *site, *parameterValue;
    QLabel *reading, *sigma, *slope, *stableState, *state, *note;
    QPushButton *startButton, *recordAsFoundButton, *adjustButton, *writeButton, *recordAsLeftButton, *cancelButton,
        *saveButton, *closeButton;

    void done(int result) override;

private:
    CalibrationSetup setup() const;
    void start();
    void adjustSpan();
    void writeByHand();
    void cancelSession();
    void refresh();
    QString stateText() const;

    RequestLine &m_line;
    std::unique_ptr<CalibrationSession> m_session;
    QList<QWidget *> m_inputs; // fixed while a session runs
    QWidget *m_byHand; // the register and value of a parameter change
    Ask m_ask;
    bool m_closeWhenFinished = false;
};

} // namespace co2
