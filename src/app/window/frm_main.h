#pragma once
// The one window: every frame and control at its fixed place (positions in twips, 15 to a pixel
// at 96 dpi), the three stacked lamps, the timer and the state variables. It holds no behaviour;
// the handlers are connected by Co2Tool.

#include "app/link/state.h"
#include "app/link/transaction_view.h"
#include "app/window/control_array.h"
#include "core/texts.h"
#include "widgets/interval_timer.h"
#include "widgets/receive_box.h"

#include <QWidget>

#include <chrono>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace co2 {

class PaintPacer;

inline const QString kWindowCaption = QString::fromUtf8(text::kWindowCaption);

constexpr int twips(int t)
{
    return t / 15;
}

class frmMain final : public QWidget, public TransactionView {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    // The status indicator changes only by bringing one of the three lamps to the front.
    void bringToFront(QLabel *lamp);
    QLabel *frontLamp() const;
    // Replaces what the receive box txtState shows, as setPlainText does (the cursor at the
    // start, nothing to undo), in place in its document.
    void setReceiveText(const QString &text) override;
    // A request is on the line and its reply can come no sooner than earliest: when that is within
    // a display frame, the request's state is painted with its reply's, once the reply is shown.
    void awaitReply(std::chrono::microseconds earliest) override;
    void replyShown() override;
    // The rest of what the send sequences and the reply handler show: the lamps, txtCommand and
    // lblErrCounter.
    void showLamp(Lamp lamp) override;
    void setSendText(const QString &echo) override;
    void setEventCount(std::int32_t count) override;

    MainState state;

    QGroupBox *Frame10, *Frame5, *Frame2, *Frame6, *Frame7, *Frame12, *Frame11, *Frame1;

    // "MODBUS设置"
    QLineEdit *txtStationID, *txtFunID, *txtStartID, *txtDataLength;
    ControlArray<QLabel> Label8; // 0..5

    // "串口设置"
    QLabel *Label3;
    ControlArray<QLabel> Label5; // 2
    QComboBox *Combo1, *Combo2;
    QPushButton *cmdCom;

    // "观察窗"
    QWidget *PictureShow;
    ControlArray<QLineEdit> txtValue; // 0..3
    ControlArray<QLabel> lblDanWei; // 0, 1, 2, 4, 5, 7

    // "运行状态指示"
    QWidget *Picture2;
    QLabel *imgNotConnected, *ImgYellow, *imgConnected;
    QLabel *lblErrCounter, *lblCounter;
    QWidget *Line1;

    // "参数"
    ControlArray<QLabel> lblsetValue; // 0..2
    ControlArray<QLineEdit> txtsetValue; // 0..2
    ControlArray<QPushButton> cmdREADS; // 0..2
    ControlArray<QPushButton> cmdSet; // 0..2
    ControlArray<QLabel> Label2; // 0, 1, 3, 7, 13

    // "设备地址修改操作"
    ControlArray<QLineEdit> txtSetID; // 0, 1
    QPushButton *cmdChangeID, *cmdReadAdd;

    // Device information, directly on the window
    QLineEdit *TXTtype;
    QPushButton *Command2;

    // "数据查询操作"
    QLineEdit *txtTimerSet;
    QPushButton *comDoOnce, *cmdOneM, *cmdStopOnce;
    IntervalTimer *Timer2;

    // "二次开发命令观察窗口"
    QLabel *Label1, *Label7;
    QLineEdit *txtCommand;
    ReceiveBox *txtState;

    QLabel *Label4; // footer

protected:
    void showEvent(QShowEvent *event) override; // centred on its screen the first time

private:
    PaintPacer *m_pacer;
    QLabel *m_frontLamp = nullptr;
    bool m_centred = false;
};

} // namespace co2
