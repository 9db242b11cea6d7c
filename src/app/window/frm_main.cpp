#include "app/window/frm_main.h"

#include "widgets/counter_label.h"
#include "widgets/line_control.h"
#include "widgets/paint_pacer.h"
#include "widgets/panel_keeping_style.h"
#include "widgets/pick_list.h"
#include "widgets/stacked_lamp.h"
#include "widgets/still_frame.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace co2 {
namespace {

QString fromText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QColor kBackground(224, 224, 224);

// A row of the window's layout: a control's name, its place in twips and its caption or text.
struct Place {
    const char *name;
    int left, top, width, height;
    const char *caption = "";
};

template<class Control, class... Arguments>
Control *place(QWidget *parent, const Place &at, const Arguments &...arguments)
{
    auto *control = new Control(parent, arguments...);
    control->setObjectName(QLatin1String(at.name));
    control->setGeometry(twips(at.left), twips(at.top), twips(at.width), twips(at.height));
    return control;
}

void fillBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// The send and receive boxes and the value boxes lay out a new text with every exchange: glyph by
// glyph, without the shaping such text has no need of (the same pixels, in a fraction of the time).
void layOutWithoutShaping(QWidget *box)
{
    QFont font = box->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    box->setFont(font);
}

template<class Frame = QGroupBox>
Frame *frame(QWidget *parent, const Place &at)
{
    auto *box = place<Frame>(parent, at);
    box->setTitle(fromText(at.caption));
    fillBackground(box);
    return box;
}

// A picture box: a plain area in the window's colour that holds other controls.
QWidget *panel(QWidget *parent, const Place &at)
{
    auto *area = place<QWidget>(parent, at);
    fillBackground(area);
    return area;
}

template<class Label = QLabel>
Label *label(QWidget *parent, const Place &at)
{
    auto *control = place<Label>(parent, at);
    control->setText(fromText(at.caption));
    return control;
}

QLabel *hint(QWidget *parent, const Place &at)
{
    QLabel *control = label(parent, at);
    setTextColour(control, Qt::red);
    return control;
}

// A counter whose number changes with every exchange: of fixed size, so that a new number asks no
// layout of its frame, which it covers.
QLabel *counter(StillFrame *frame, const Place &at, const char *toolTip)
{
    QLabel *control = label<CounterLabel>(frame, at);
    control->setAlignment(Qt::AlignCenter);
    control->setFixedSize(control->size());
    control->setToolTip(fromText(toolTip));
    frame->coverWith(control);
    return control;
}

// Screen readers name a box after the label beside it (spokenAs); the blanks that space out a
// caption on screen would only be read as pauses.
QString spokenName(const char *caption)
{
    return fromText(caption).remove(QLatin1Char(' '));
}

QLineEdit *textBox(QWidget *parent, const Place &at, const char *spokenAs)
{
    auto *box = place<QLineEdit>(parent, at);
    box->setText(fromText(at.caption));
    box->setAccessibleName(spokenName(spokenAs));
    return box;
}

QLineEdit *centredBox(QWidget *parent, const Place &at, const char *spokenAs)
{
    QLineEdit *box = textBox(parent, at, spokenAs);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton *button(QWidget *parent, const Place &at)
{
    auto *control = place<QPushButton>(parent, at);
    control->setText(fromText(at.caption));
    control->setAutoDefault(false);
    return control;
}

// An editable list showing a text of its own while no entry is selected; the handlers use only a
// selected entry.
QComboBox *pickList(QWidget *parent, const Place &at, const QStringList &entries, const char *spokenAs)
{
    auto *list = place<PickList>(parent, at);
    list->addItems(entries);
    list->showText(fromText(at.caption));
    list->setAccessibleName(spokenName(spokenAs));
    return list;
}

// The blanks in a caption leave room for a box laid over it; where the font's blanks are
// narrower than those of the window's own font, letter spacing widens the gap to clear the box.
void spaceCaptionPastBox(QLabel *caption, const QString &textBeforeGap, const QWidget *box)
{
    const int gapEnd = QFontMetrics(caption->font()).horizontalAdvance(textBeforeGap);
    const int needed = box->geometry().right() + 3 - caption->geometry().left();
    if (gapEnd >= needed)
        return;
    QFont font = caption->font();
    const int characters = static_cast<int>(textBeforeGap.size());
    font.setLetterSpacing(QFont::AbsoluteSpacing, (needed - gapEnd + characters - 1) / characters);
    caption->setFont(font);
}

QFont typeface(const QString &family, qreal pointSize, bool bold = false)
{
    QFont result(family);
    result.setPointSizeF(pointSize);
    result.setBold(bold);
    return result;
}

// The window's font: 宋体 9 pt; where it is missing, a CJK font of like width.
QFont windowFont()
{
    QFont font;
    font.setFamilies(
        {fromText(text::kWindowFontFamily), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    return font;
}

// The measured values and the run buttons, in the window's family (no other stands in).
QFont windowFamily(qreal pointSize, bool bold = false)
{
    return typeface(fromText(text::kWindowFontFamily), pointSize, bold);
}

QLabel *unitLabel(QWidget *display, const Place &at)
{
    QLabel *unit = label(display, at);
    unit->setFont(typeface(QStringLiteral("Perpetua Titling MT"), 18));
    return unit;
}

// A value box shows each new value: its panel is put back rather than drawn afresh.
QLineEdit *valueBox(QWidget *display, const Place &at, const char *spokenAs)
{
    QLineEdit *box = centredBox(display, at, spokenAs);
    box->setFont(windowFamily(36));
    layOutWithoutShaping(box);
    new PanelKeepingStyle(box);
    return box;
}

QStringList portNames()
{
    QStringList names;
    for (int n = 1; n <= 16; ++n)
        names.append(QStringLiteral("COM%1").arg(n));
    return names;
}

// The program's icon, rendered from its drawing at build time.
QIcon programIcon()
{
    QIcon icon;
    for (const char *size : {"32", "64"})
        icon.addFile(QStringLiteral(":/icons/co2tool-%1.png").arg(QLatin1String(size)));
    return icon;
}

} // namespace

// The controls are made in the order of the Tab key, and each later one lies over those before it.
frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kWindowCaption);
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(12510), twips(9795));
    setFont(windowFont());
    fillBackground(this);
    m_pacer = new PaintPacer(this);

    // "MODBUS设置"
    Frame10 = frame<StillFrame>(this, {"Frame10", 120, 120, 6015, 735, text::kModbusFrame});
    Label8.add(0, label(Frame10, {"Label8_0", 120, 360, 855, 255, text::kStationLabel}));
    txtStationID = centredBox(Frame10, {"txtStationID", 840, 360, 495, 270, "2"}, text::kStationLabel);
    Label8.add(3, label(Frame10, {"Label8_3", 1560, 360, 855, 255, text::kFunctionLabel}));
    txtFunID = centredBox(Frame10, {"txtFunID", 2280, 360, 495, 270, "3"}, text::kFunctionLabel);
    Label8.add(1, label(Frame10, {"Label8_1", 2880, 360, 855, 255, text::kStartLabel}));
    txtStartID = centredBox(Frame10, {"txtStartID", 3600, 360, 495, 270, "0"}, text::kStartLabel);
    Label8.add(2, label(Frame10, {"Label8_2", 4320, 360, 735, 255, text::kDataLengthLabel}));
    txtDataLength = centredBox(Frame10, {"txtDataLength", 5040, 360, 495, 270, "2"}, text::kDataLengthLabel);

    // "串口设置"
    Frame5 = frame(this, {"Frame5", 6360, 120, 5835, 900, text::kSerialFrame});
    Label3 = label(Frame5, {"Label3", 120, 240, 615, 255, text::kPortLabel});
    Combo1 = pickList(Frame5, {"Combo1", 720, 240, 1095, 300, "COM4"}, portNames(), text::kPortLabel);
    Label5.add(2, label(Frame5, {"Label5_2", 2040, 240, 615, 255, text::kRateLabel}));
    Combo2 = pickList(Frame5, {"Combo2", 2640, 240, 1095, 300, "19200"},
                      {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"),
                       QStringLiteral("19200")},
                      text::kRateLabel);
    cmdCom = button(Frame5, {"cmdCom", 4080, 240, 1095, 495, text::kSaveSettingsButton});

    // "观察窗": the value display clips its children, so those placed beyond it are never seen.
    Frame2 = frame(this, {"Frame2", 120, 1080, 6135, 4935, text::kObservationFrame});
    PictureShow = panel(Frame2, {"PictureShow", 120, 240, 5895, 4695});
    lblDanWei.add(2, unitLabel(PictureShow, {"lblDanWei_2", 360, 960, 3615, 495, text::kConcentrationUnit}));
    lblDanWei.add(0, unitLabel(PictureShow, {"lblDanWei_0", 4680, 2040, 735, 495, text::kPpmUnit}));
    lblDanWei.add(1, unitLabel(PictureShow, {"lblDanWei_1", 120, 3120, 1455, 495, text::kTemperatureUnit}));
    lblDanWei.add(5, unitLabel(PictureShow, {"lblDanWei_5", 0, 3840, 1575, 495, text::kHumidityUnit}));
    lblDanWei.add(7, unitLabel(PictureShow, {"lblDanWei_7", 360, 7080, 2535, 735, text::kPressureUnit}));
    lblDanWei.add(4, unitLabel(PictureShow, {"lblDanWei_4", 6240, 6000, 495, 495}));
    lblDanWei(0)->setFont(typeface(QStringLiteral("Arial"), 18));
    setTextColour(lblDanWei(0), Qt::red);
    setTextColour(lblDanWei(4), Qt::red);
    txtValue.add(0, valueBox(PictureShow, {"txtValue_0", 1560, 1680, 2895, 780, "0"}, text::kConcentrationUnit));
    txtValue.add(1, valueBox(PictureShow, {"txtValue_1", 1680, 2880, 2895, 780, "0"}, text::kTemperatureUnit));
    txtValue.add(2, valueBox(PictureShow, {"txtValue_2", 1680, 3720, 2895, 780, "0"}, text::kHumidityUnit));
    txtValue.add(3, valueBox(PictureShow, {"txtValue_3", 3120, 6960, 2895, 780, "0"}, text::kPressureUnit));
    for (QWidget *hidden : {static_cast<QWidget *>(txtValue(1)), static_cast<QWidget *>(txtValue(2)),
                            static_cast<QWidget *>(lblDanWei(1)), static_cast<QWidget *>(lblDanWei(5))})
        hidden->hide();

    // "运行状态指示": three stacked lamps; bringing one to the front is the only change.
    auto *statusFrame = frame<StillFrame>(this, {"Frame6", 6360, 1080, 5895, 615, text::kStatusFrame});
    Frame6 = statusFrame;
    Picture2 = panel(Frame6, {"Picture2", 120, 240, 900, 255});
    imgNotConnected = place<StackedLamp>(Picture2, {"imgNotConnected", 360, 0, 225, 240}, QColor(255, 0, 0));
    ImgYellow = place<StackedLamp>(Picture2, {"ImgYellow", 360, 0, 240, 240}, QColor(255, 255, 0));
    imgConnected = place<StackedLamp>(Picture2, {"imgConnected", 360, 0, 240, 240}, QColor(0, 255, 0));
    for (QLabel *lamp : {imgNotConnected, ImgYellow, imgConnected})
        lamp->setToolTip(fromText(text::kLampTip));
    bringToFront(imgNotConnected); // red until the first request
    lblErrCounter = counter(statusFrame, {"lblErrCounter", 1200, 240, 855, 255, "0"}, text::kEventCounterTip);
    Line1 = new LineControl(Frame6, QPoint(twips(2160), twips(240)), QPoint(twips(2040), twips(480)));
    Line1->setObjectName(QStringLiteral("Line1"));
    lblCounter = counter(statusFrame, {"lblCounter", 2280, 240, 735, 255, "0"}, text::kRequestCounterTip);

    // "参数": a row per parameter, its hint under it.
    Frame7 = frame(this, {"Frame7", 6360, 1800, 5895, 2535, text::kParametersFrame});
    lblsetValue.add(0, label(Frame7, {"lblsetValue_0", 240, 360, 1575, 255, text::kScalingRow}));
    txtsetValue.add(0, centredBox(Frame7, {"txtsetValue_0", 2040, 360, 975, 270, "1.0000"}, text::kScalingRow));
    cmdREADS.add(0, button(Frame7, {"cmdREADS_0", 3480, 240, 1215, 495, text::kReadButton}));
    cmdSet.add(0, button(Frame7, {"cmdSet_0", 4680, 240, 1215, 495, text::kWriteButton}));
    Label2.add(1, hint(Frame7, {"Label2_1", 240, 720, 2175, 255, text::kScalingHint}));
    lblsetValue.add(1, label(Frame7, {"lblsetValue_1", 240, 1080, 1455, 255, text::kZeroRow}));
    txtsetValue.add(1, centredBox(Frame7, {"txtsetValue_1", 2040, 960, 975, 270, "0.00"}, text::kZeroRow));
    cmdREADS.add(1, button(Frame7, {"cmdREADS_1", 3480, 960, 1215, 495, text::kReadButton}));
    cmdSet.add(1, button(Frame7, {"cmdSet_1", 4680, 960, 1215, 495, text::kSetButton}));
    Label2.add(3, hint(Frame7, {"Label2_3", 240, 1440, 3255, 255, text::kZeroHint}));
    lblsetValue.add(2, label(Frame7, {"lblsetValue_2", 240, 1800, 1215, 255, text::kMinimumRow}));
    txtsetValue.add(2, centredBox(Frame7, {"txtsetValue_2", 2040, 1800, 975, 270, "1"}, text::kMinimumRow));
    cmdREADS.add(2, button(Frame7, {"cmdREADS_2", 3480, 1680, 1215, 495, text::kReadButton}));
    cmdSet.add(2, button(Frame7, {"cmdSet_2", 4680, 1680, 1215, 495, text::kSetButton}));
    Label2.add(0, hint(Frame7, {"Label2_0", 240, 2160, 2535, 255, text::kMinimumHint}));

    // "设备地址修改操作": the current address box covers the gap in "将地址       改为".
    Frame12 = frame(this, {"Frame12", 6360, 4440, 5895, 1455, text::kAddressFrame});
    Label2.add(7, label(Frame12, {"Label2_7", 360, 480, 1575, 255, text::kAddressChangeCaption}));
    txtSetID.add(0, textBox(Frame12, {"txtSetID_0", 960, 480, 435, 270, "1"}, text::kPresentAddressName));
    txtSetID.add(1, textBox(Frame12, {"txtSetID_1", 2280, 480, 555, 270, "1"}, text::kTargetAddressName));
    spaceCaptionPastBox(Label2(7), fromText(text::kAddressChangeCaptionBeforeGap), txtSetID(0));
    cmdChangeID = button(Frame12, {"cmdChangeID", 4080, 240, 1215, 495, text::kChangeAddressButton});
    cmdReadAdd = button(Frame12, {"cmdReadAdd", 4080, 840, 1215, 495, text::kReadAddressButton});
    Label2.add(13, hint(Frame12, {"Label2_13", 360, 960, 1815, 255, text::kAddressHint}));

    // Device information, directly on the window
    Label8.add(5, label(this, {"Label8_5", 6480, 6120, 975, 255, text::kDeviceInfoLabel}));
    TXTtype = textBox(this, {"TXTtype", 7560, 6120, 1935, 270, "1000"}, text::kDeviceInfoLabel);
    Command2 = button(this, {"Command2", 9720, 6000, 1215, 375, text::kReadDeviceInfoButton});

    // "数据查询操作"
    Frame11 = frame(this, {"Frame11", 120, 6360, 12135, 1215, text::kQueryFrame});
    Label8.add(4, label(Frame11, {"Label8_4", 960, 480, 1215, 255, text::kIntervalLabel}));
    txtTimerSet = textBox(Frame11, {"txtTimerSet", 2400, 480, 615, 270, "1000"}, text::kIntervalLabel);
    comDoOnce = button(Frame11, {"comDoOnce", 4320, 360, 1680, 600, text::kOnceButton});
    cmdOneM = button(Frame11, {"cmdOneM", 6960, 360, 1920, 600, text::kCyclicButton});
    cmdStopOnce = button(Frame11, {"cmdStopOnce", 9840, 360, 1800, 600, text::kStopButton});
    for (QPushButton *run : {comDoOnce, cmdOneM, cmdStopOnce})
        run->setFont(windowFamily(14.25, true));
    Timer2 = new IntervalTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    // "二次开发命令观察窗口"
    Frame1 = frame(this, {"Frame1", 120, 7680, 12135, 1695, text::kCommandFrame});
    Label1 = label(Frame1, {"Label1", 120, 240, 855, 255, text::kSendLabel});
    txtCommand = textBox(Frame1, {"txtCommand", 960, 240, 4575, 315}, text::kSendLabel);
    Label7 = label(Frame1, {"Label7", 120, 600, 855, 255, text::kReceiveLabel});
    txtState = place<ReceiveBox>(Frame1, {"txtState", 960, 600, 10935, 855});
    txtState->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtState->setAccessibleName(spokenName(text::kReceiveLabel));
    for (QWidget *hexBox : {static_cast<QWidget *>(txtCommand), static_cast<QWidget *>(txtState)})
        layOutWithoutShaping(hexBox);

    Label4 = label(this, {"Label4", 120, 9480, 12375, 255, text::kFooter});
}

void frmMain::bringToFront(QLabel *lamp)
{
    lamp->raise();
    m_frontLamp = lamp;
}

QLabel *frmMain::frontLamp() const
{
    return m_frontLamp;
}

void frmMain::showLamp(Lamp lamp)
{
    switch (lamp) {
    case Lamp::NotConnected: bringToFront(imgNotConnected); break;
    case Lamp::Sending: bringToFront(ImgYellow); break;
    case Lamp::Connected: bringToFront(imgConnected); break;
    }
}

void frmMain::setSendText(const QString &echo)
{
    txtCommand->setText(echo);
}

void frmMain::setEventCount(std::int32_t count)
{
    lblErrCounter->setText(QString::number(count));
}

void frmMain::awaitReply(std::chrono::microseconds earliest)
{
    m_pacer->awaitChange(earliest);
}

void frmMain::replyShown()
{
    m_pacer->changeMade();
}

void frmMain::setReceiveText(const QString &text)
{
    txtState->replaceText(text);
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *onScreen = screen()) {
        QRect placed = frameGeometry();
        placed.moveCenter(onScreen->availableGeometry().center());
        move(placed.topLeft());
    }
}

} // namespace co2
