#include "app/window/frm_main.h"

#include "app/window/main_layout.h"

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
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace co2 {
namespace {

QString fromText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QColor kBackground(224, 224, 224);

// The control of that row of the layout, on its parent, at its place and in its typeface.
template<class Control, class... Arguments>
Control *place(QWidget *window, const char *name, const Arguments &...arguments)
{
    const ControlPlace &at = placeOf(name);
    QWidget *parent = *at.parent ? window->findChild<QWidget *>(QLatin1String(at.parent)) : window;
    auto *control = new Control(parent, arguments...);
    control->setObjectName(QLatin1String(at.name));
    control->setGeometry(twips(at.left), twips(at.top), twips(at.width), twips(at.height));
    applyTypeface(control, at.typeface);
    if (at.hidden)
        control->hide();
    return control;
}

QString captionOf(const char *name)
{
    return fromText(placeOf(name).caption);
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

template<class Frame = QGroupBox>
Frame *frame(QWidget *window, const char *name)
{
    auto *box = place<Frame>(window, name);
    box->setTitle(captionOf(name));
    fillBackground(box);
    return box;
}

// A picture box: a plain area in the window's colour that holds other controls.
QWidget *panel(QWidget *window, const char *name)
{
    auto *area = place<QWidget>(window, name);
    fillBackground(area);
    return area;
}

template<class Label = QLabel>
Label *label(QWidget *window, const char *name)
{
    auto *control = place<Label>(window, name);
    control->setText(captionOf(name));
    return control;
}

QLabel *hint(QWidget *window, const char *name)
{
    QLabel *control = label(window, name);
    setTextColour(control, Qt::red);
    return control;
}

// A counter whose number changes with every exchange: of fixed size, so that a new number asks no
// layout of its frame, which it covers.
QLabel *counter(QWidget *window, StillFrame *frame, const char *name, const char *toolTip)
{
    QLabel *control = label<CounterLabel>(window, name);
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

QLineEdit *textBox(QWidget *window, const char *name, const char *spokenAs)
{
    auto *box = place<QLineEdit>(window, name);
    box->setText(captionOf(name));
    box->setAccessibleName(spokenName(spokenAs));
    return box;
}

QLineEdit *centredBox(QWidget *window, const char *name, const char *spokenAs)
{
    QLineEdit *box = textBox(window, name, spokenAs);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton *button(QWidget *window, const char *name)
{
    auto *control = place<QPushButton>(window, name);
    control->setText(captionOf(name));
    control->setAutoDefault(false);
    return control;
}

// An editable list showing a text of its own while no entry is selected; the handlers use only a
// selected entry.
QComboBox *pickList(QWidget *window, const char *name, const QStringList &entries, const char *spokenAs)
{
    auto *list = place<PickList>(window, name);
    list->addItems(entries);
    list->showText(captionOf(name));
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

// A value box shows each new value: its panel is put back rather than drawn afresh.
QLineEdit *valueBox(QWidget *window, const char *name, const char *spokenAs)
{
    QLineEdit *box = centredBox(window, name, spokenAs);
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

// The program's icon, rendered from its drawing at build time. Read as the PNG it is: a reader
// left to find the format first loads every image plugin to offer it the file.
QIcon programIcon()
{
    QIcon icon;
    for (const char *size : {"32", "64"}) {
        QImageReader reader(QStringLiteral(":/icons/co2tool-%1.png").arg(QLatin1String(size)), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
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
    Frame10 = frame<StillFrame>(this, "Frame10");
    Label8.add(0, label(this, "Label8_0"));
    txtStationID = centredBox(this, "txtStationID", text::kStationLabel);
    Label8.add(3, label(this, "Label8_3"));
    txtFunID = centredBox(this, "txtFunID", text::kFunctionLabel);
    Label8.add(1, label(this, "Label8_1"));
    txtStartID = centredBox(this, "txtStartID", text::kStartLabel);
    Label8.add(2, label(this, "Label8_2"));
    txtDataLength = centredBox(this, "txtDataLength", text::kDataLengthLabel);

    // "串口设置"
    Frame5 = frame(this, "Frame5");
    Label3 = label(this, "Label3");
    Combo1 = pickList(this, "Combo1", portNames(), text::kPortLabel);
    Label5.add(2, label(this, "Label5_2"));
    Combo2 = pickList(this, "Combo2",
                      {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"),
                       QStringLiteral("19200")},
                      text::kRateLabel);
    cmdCom = button(this, "cmdCom");

    // "观察窗"
    Frame2 = frame(this, "Frame2");
    PictureShow = panel(this, "PictureShow");
    const std::pair<int, const char *> units[] = {{2, "lblDanWei_2"}, {0, "lblDanWei_0"}, {1, "lblDanWei_1"},
                                                  {5, "lblDanWei_5"}, {7, "lblDanWei_7"}, {4, "lblDanWei_4"}};
    for (const auto &[index, name] : units)
        lblDanWei.add(index, label(this, name));
    setTextColour(lblDanWei(0), Qt::red);
    setTextColour(lblDanWei(4), Qt::red);
    txtValue.add(0, valueBox(this, "txtValue_0", text::kConcentrationUnit));
    txtValue.add(1, valueBox(this, "txtValue_1", text::kTemperatureUnit));
    txtValue.add(2, valueBox(this, "txtValue_2", text::kHumidityUnit));
    txtValue.add(3, valueBox(this, "txtValue_3", text::kPressureUnit));

    // "运行状态指示": three stacked lamps; bringing one to the front is the only change.
    auto *statusFrame = frame<StillFrame>(this, "Frame6");
    Frame6 = statusFrame;
    Picture2 = panel(this, "Picture2");
    imgNotConnected = place<StackedLamp>(this, "imgNotConnected", QColor(255, 0, 0));
    ImgYellow = place<StackedLamp>(this, "ImgYellow", QColor(255, 255, 0));
    imgConnected = place<StackedLamp>(this, "imgConnected", QColor(0, 255, 0));
    for (QLabel *lamp : {imgNotConnected, ImgYellow, imgConnected})
        lamp->setToolTip(fromText(text::kLampTip));
    bringToFront(imgNotConnected); // red until the first request
    lblErrCounter = counter(this, statusFrame, "lblErrCounter", text::kEventCounterTip);
    Line1 = new LineControl(Frame6, QPoint(twips(2160), twips(240)), QPoint(twips(2040), twips(480)));
    Line1->setObjectName(QStringLiteral("Line1"));
    lblCounter = counter(this, statusFrame, "lblCounter", text::kRequestCounterTip);

    // "参数": a row per parameter, its hint under it.
    Frame7 = frame(this, "Frame7");
    lblsetValue.add(0, label(this, "lblsetValue_0"));
    txtsetValue.add(0, centredBox(this, "txtsetValue_0", text::kScalingRow));
    cmdREADS.add(0, button(this, "cmdREADS_0"));
    cmdSet.add(0, button(this, "cmdSet_0"));
    Label2.add(1, hint(this, "Label2_1"));
    lblsetValue.add(1, label(this, "lblsetValue_1"));
    txtsetValue.add(1, centredBox(this, "txtsetValue_1", text::kZeroRow));
    cmdREADS.add(1, button(this, "cmdREADS_1"));
    cmdSet.add(1, button(this, "cmdSet_1"));
    Label2.add(3, hint(this, "Label2_3"));
    lblsetValue.add(2, label(this, "lblsetValue_2"));
    txtsetValue.add(2, centredBox(this, "txtsetValue_2", text::kMinimumRow));
    cmdREADS.add(2, button(this, "cmdREADS_2"));
    cmdSet.add(2, button(this, "cmdSet_2"));
    Label2.add(0, hint(this, "Label2_0"));

    // "设备地址修改操作"
    Frame12 = frame(this, "Frame12");
    Label2.add(7, label(this, "Label2_7"));
    txtSetID.add(0, textBox(this, "txtSetID_0", text::kPresentAddressName));
    txtSetID.add(1, textBox(this, "txtSetID_1", text::kTargetAddressName));
    spaceCaptionPastBox(Label2(7), fromText(text::kAddressChangeCaptionBeforeGap), txtSetID(0));
    cmdChangeID = button(this, "cmdChangeID");
    cmdReadAdd = button(this, "cmdReadAdd");
    Label2.add(13, hint(this, "Label2_13"));

    // Device information, directly on the window
    Label8.add(5, label(this, "Label8_5"));
    TXTtype = textBox(this, "TXTtype", text::kDeviceInfoLabel);
    Command2 = button(this, "Command2");

    // "数据查询操作"
    Frame11 = frame(this, "Frame11");
    Label8.add(4, label(this, "Label8_4"));
    txtTimerSet = textBox(this, "txtTimerSet", text::kIntervalLabel);
    comDoOnce = button(this, "comDoOnce");
    cmdOneM = button(this, "cmdOneM");
    cmdStopOnce = button(this, "cmdStopOnce");
    Timer2 = new IntervalTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    // "二次开发命令观察窗口"
    Frame1 = frame(this, "Frame1");
    Label1 = label(this, "Label1");
    txtCommand = textBox(this, "txtCommand", text::kSendLabel);
    Label7 = label(this, "Label7");
    txtState = place<ReceiveBox>(this, "txtState");
    txtState->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtState->setAccessibleName(spokenName(text::kReceiveLabel));

    Label4 = label(this, "Label4");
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
