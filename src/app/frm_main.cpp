/*
 * Builds the main window and keeps the few display operations that other code calls on it. The
 * constructor creates all controls at fixed positions, with no layouts, and stores them in members
 * or in arrays indexed by number, such as Label8 and txtValue; the Qt parents own them. Helpers at
 * the top give each control its object name, geometry and colours. The order of creation matters:
 * it sets which of two overlapping controls lies on top and the order of the Tab key, and some
 * texts are taken from labels made earlier. After construction, the lamps change through
 * bringToFront, and awaitReply and replyShown pass the course of an exchange to the paint pacer.
 */
#include "app/frm_main.h"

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

// Positions are relative to the parent, in twips like the numbers at the call sites; the result is
// in the units that QRect and setGeometry take.
QRect area(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// Screen readers name a box after the label beside it; the blanks that space out a caption
// on screen would only be read as pauses.
QString spokenName(const QString &caption)
{
    // remove() changes the string it is called on, hence the copy. It takes out ordinary blanks
    // only; a full-width blank would stay.
    QString name = caption;
    return name.remove(QLatin1Char(' '));
}

// Control's constructor must take the parent first and any further arguments after it, as the
// lamps do with their colour. The parent deletes the control, so the returned pointer is not to be
// deleted by the caller.
template <class Control, class... Arguments>
Control *place(QWidget *parent, const QString &name, const QRect &geometry, const Arguments &...arguments)
{
    auto *control = new Control(parent, arguments...);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// Joins an array's name and the index, so that Label8 and 3 give "Label8_3" and findChild can
// reach a single element.
QString elementName(const QString &array, int index)
{
    return QStringLiteral("%1_%2").arg(array).arg(index);
}

// Sets both the colour and the automatic filling: a child widget does not paint its Window colour
// by itself, so the palette alone would show nothing.
void fillBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A control whose text changes with every exchange: of fixed size, so that a new text asks no
// layout of its container.
void keepSize(QWidget *widget)
{
    // Freezes the size the widget has at this moment, so it must come after the geometry is set;
    // place() does that before returning.
    widget->setFixedSize(widget->size());
}

// The send and receive boxes and the value boxes lay out a new text with every exchange: glyph by
// glyph, without the shaping such text has no need of (the same pixels, in a fraction of the time).
void layOutWithoutShaping(QWidget *box)
{
    // Changes a copy of the box's present font, so it has to follow any setFont() on the box; a
    // font set later would bring shaping back.
    QFont font = box->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    box->setFont(font);
}

// WindowText is the role a QLabel draws its text with. A line edit uses another role, so this is
// for labels.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

template <class Frame = QGroupBox>
Frame *frame(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *box = place<Frame>(parent, name, geometry);
    box->setTitle(caption);
    fillBackground(box);
    return box;
}

// Returns a plain QLabel even for a derived Label, so a caller that needs the derived interface
// must keep its own pointer.
template <class Label = QLabel>
QLabel *label(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *control = place<Label>(parent, name, geometry);
    control->setText(caption);
    return control;
}

// The accessible name is passed separately because the label beside a box is not linked to it as a
// buddy.
QLineEdit *textBox(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                   const QString &accessibleName, bool centred = false)
{
    auto *box = place<QLineEdit>(parent, name, geometry);
    box->setText(text);
    box->setAccessibleName(accessibleName);
    if (centred)
        box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *control = place<QPushButton>(parent, name, geometry);
    control->setText(caption);
    // Only buttons in a QDialog are auto-default to begin with; turning it off here keeps the
    // behaviour the same whatever the parent is.
    control->setAutoDefault(false);
    return control;
}

// An editable list showing a text of its own while no entry is selected; the handlers use only a
// selected entry.
QComboBox *comboBox(QWidget *parent, const QString &name, const QStringList &entries, const QString &text,
                    const QRect &geometry, const QString &accessibleName)
{
    auto *list = place<PickList>(parent, name, geometry);
    // The entries go in before the text: a QComboBox that is filled from empty selects its first
    // entry, which would replace a text shown earlier.
    list->addItems(entries);
    list->showText(text);
    list->setAccessibleName(accessibleName);
    return list;
}

// The blanks in a caption leave room for a box laid over it; where the font's blanks are
// narrower than those of the window's own font, letter spacing widens the gap to clear the box.
void spaceCaptionPastBox(QLabel *caption, const QString &textBeforeGap, const QWidget *box)
{
    // Compares where the text before the gap ends with where it has to end, both measured from the
    // caption's left edge. Caption and box must share a parent, or their geometries would not be
    // comparable.
    const int gapEnd = QFontMetrics(caption->font()).horizontalAdvance(textBeforeGap);
    const int needed = box->geometry().right() + 3 - caption->geometry().left();
    if (gapEnd >= needed)
        return;
    QFont font = caption->font();
    const int characters = static_cast<int>(textBeforeGap.size());
    // The missing width is spread over the characters, rounded up to whole pixels: 11 pixels over
    // 10 characters gives (11 + 9) / 10 = 2 each, while rounding down would give 1 and fall a
    // pixel short. The spacing applies to the whole caption, including the part after the gap.
    // textBeforeGap must not be empty, as its length is the divisor.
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
    font.setFamilies({fromText(text::kWindowFontFamily), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    return font;
}

// These name a single family. Where it is not installed, Qt's font matching chooses a substitute,
// whose widths may differ.
QFont unitFont() { return typeface(QStringLiteral("Perpetua Titling MT"), 18); }
QFont valueFont() { return typeface(fromText(text::kWindowFontFamily), 36); }
QFont runButtonFont() { return typeface(fromText(text::kWindowFontFamily), 14.25, true); }

// The program's icon, rendered from its drawing at build time.
QIcon programIcon()
{
    QIcon icon;
    // Both sizes go into one icon, so that Qt can choose the one that suits each place instead of
    // scaling a single picture.
    for (const char *size : {"32", "64"})
        icon.addFile(QStringLiteral(":/icons/co2tool-%1.png").arg(QLatin1String(size)));
    return icon;
}

} // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kWindowCaption);
    setWindowIcon(programIcon());
    // CustomizeWindowHint switches off the default title bar buttons, so only those listed appear.
    // Maximising is left out, which goes with the fixed size set next.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(12510), twips(9795));
    // Set before any child exists; the children inherit this font, and spaceCaptionPastBox
    // measures with it further down.
    setFont(windowFont());
    fillBackground(this);
    m_pacer = new PaintPacer(this);

    // "MODBUS设置"
    Frame10 = frame<StillFrame>(this, QStringLiteral("Frame10"), fromText(text::kModbusFrame), area(120, 120, 6015, 735));
    // The pointer to member lets one loop fill four members with different names. The index is the
    // label's place in Label8 and does not follow the order on screen.
    struct ModbusField {
        int labelIndex;
        QString caption;
        int labelLeft, labelWidth;
        QLineEdit *frmMain::*box;
        QString boxName, text;
        int boxLeft;
    };
    // Listed from left to right, since the Tab key visits controls in the order of their creation.
    const ModbusField modbusFields[] = {
        {0, fromText(text::kStationLabel), 120, 855, &frmMain::txtStationID, QStringLiteral("txtStationID"), QStringLiteral("2"), 840},
        {3, fromText(text::kFunctionLabel), 1560, 855, &frmMain::txtFunID, QStringLiteral("txtFunID"), QStringLiteral("3"), 2280},
        {1, fromText(text::kStartLabel), 2880, 855, &frmMain::txtStartID, QStringLiteral("txtStartID"), QStringLiteral("0"), 3600},
        {2, fromText(text::kDataLengthLabel), 4320, 735, &frmMain::txtDataLength, QStringLiteral("txtDataLength"), QStringLiteral("2"), 5040},
    };
    // The box has to be created after its label, because the two overlap: the station label
    // reaches from 120 to 975 and its box begins at 840. The later sibling lies on top, so the box
    // stays whole.
    for (const ModbusField &field : modbusFields) {
        Label8.add(field.labelIndex, label(Frame10, elementName(QStringLiteral("Label8"), field.labelIndex),
                                           field.caption, area(field.labelLeft, 360, field.labelWidth, 255)));
        this->*field.box = textBox(Frame10, field.boxName, field.text, area(field.boxLeft, 360, 495, 270),
                                   spokenName(field.caption), true);
    }

    // "串口设置"
    Frame5 = frame(this, QStringLiteral("Frame5"), fromText(text::kSerialFrame), area(6360, 120, 5835, 900));
    Label3 = label(Frame5, QStringLiteral("Label3"), fromText(text::kPortLabel), area(120, 240, 615, 255));
    QStringList portNames;
    for (int n = 1; n <= 16; ++n)
        portNames.append(QStringLiteral("COM%1").arg(n));
    // The text is only shown; no entry is selected by it, although the list contains the same
    // name.
    Combo1 = comboBox(Frame5, QStringLiteral("Combo1"), portNames, QStringLiteral("COM4"),
                      area(720, 240, 1095, 300), Label3->text());
    Label5.add(2, label(Frame5, QStringLiteral("Label5_2"), fromText(text::kRateLabel), area(2040, 240, 615, 255)));
    // Label5(2) is looked up here for its text, so the label must have been added to the array
    // first.
    Combo2 = comboBox(Frame5, QStringLiteral("Combo2"),
                      {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200")},
                      QStringLiteral("19200"), area(2640, 240, 1095, 300), Label5(2)->text());
    cmdCom = button(Frame5, QStringLiteral("cmdCom"), fromText(text::kSaveSettingsButton), area(4080, 240, 1095, 495));

    // "观察窗": the value display clips its children, so those placed beyond it are never seen.
    Frame2 = frame(this, QStringLiteral("Frame2"), fromText(text::kObservationFrame), area(120, 1080, 6135, 4935));
    PictureShow = place<QWidget>(Frame2, QStringLiteral("PictureShow"), area(120, 240, 5895, 4695));
    fillBackground(PictureShow);
    struct UnitLabel {
        int index;
        QString caption;
        QRect geometry;
    };
    // Two of these lie outside the display of 5895 by 4695: number 7 starts at 7080 from the top
    // and number 4 at 6240 from the left. They exist all the same, so code can address them by
    // index.
    const UnitLabel unitLabels[] = {
        {2, fromText(text::kConcentrationUnit), area(360, 960, 3615, 495)},
        {0, fromText(text::kPpmUnit), area(4680, 2040, 735, 495)},
        {1, fromText(text::kTemperatureUnit), area(120, 3120, 1455, 495)},
        {5, fromText(text::kHumidityUnit), area(0, 3840, 1575, 495)},
        {7, fromText(text::kPressureUnit), area(360, 7080, 2535, 735)},
        {4, QString(), area(6240, 6000, 495, 495)},
    };
    for (const UnitLabel &unit : unitLabels) {
        QLabel *control = label(PictureShow, elementName(QStringLiteral("lblDanWei"), unit.index), unit.caption,
                                unit.geometry);
        control->setFont(unitFont());
        lblDanWei.add(unit.index, control);
    }
    // Comes after the loop, which gives every unit label the same font and would undo this
    // exception.
    lblDanWei(0)->setFont(typeface(QStringLiteral("Arial"), 18));
    setTextColour(lblDanWei(0), Qt::red);
    setTextColour(lblDanWei(4), Qt::red);
    struct ValueBox {
        int index;
        QRect geometry;
        int unitIndex;
    };
    // unitIndex names the label whose caption becomes the box's accessible name, so the unit
    // labels have to be complete before this table is used. The numbers differ: box 0 belongs to
    // label 2, box 3 to label 7.
    const ValueBox valueBoxes[] = {
        {0, area(1560, 1680, 2895, 780), 2},
        {1, area(1680, 2880, 2895, 780), 1},
        {2, area(1680, 3720, 2895, 780), 5},
        {3, area(3120, 6960, 2895, 780), 7},
    };
    for (const ValueBox &value : valueBoxes) {
        QLineEdit *box = textBox(PictureShow, elementName(QStringLiteral("txtValue"), value.index), QStringLiteral("0"),
                                 value.geometry, spokenName(lblDanWei(value.unitIndex)->text()), true);
        // The value font goes first, as layOutWithoutShaping works on the font the box already
        // has.
        box->setFont(valueFont());
        layOutWithoutShaping(box);
        new PanelKeepingStyle(box);
        txtValue.add(value.index, box);
    }
    // An explicitly hidden child stays hidden when the window is shown. Boxes 1 and 2 go together
    // with their labels 1 and 5. The casts give the braced list one element type, which the loop
    // needs for line edits and labels mixed.
    for (QWidget *hidden : {static_cast<QWidget *>(txtValue(1)), static_cast<QWidget *>(txtValue(2)),
                            static_cast<QWidget *>(lblDanWei(1)), static_cast<QWidget *>(lblDanWei(5))})
        hidden->hide();

    // "运行状态指示": three stacked lamps; bringing one to the front is the only change.
    auto *statusFrame = frame<StillFrame>(this, QStringLiteral("Frame6"), fromText(text::kStatusFrame), area(6360, 1080, 5895, 615));
    Frame6 = statusFrame;
    Picture2 = place<QWidget>(Frame6, QStringLiteral("Picture2"), area(120, 240, 900, 255));
    fillBackground(Picture2);
    // All lamps get the same top left corner, so they cover each other and the one on top is the
    // one seen.
    const auto lamp = [this](const QString &name, int width, const QColor &colour) {
        QLabel *image = place<StackedLamp>(Picture2, name, area(360, 0, width, 240), colour);
        image->setToolTip(fromText(text::kLampTip));
        return image;
    };
    imgNotConnected = lamp(QStringLiteral("imgNotConnected"), 225, QColor(255, 0, 0));
    ImgYellow = lamp(QStringLiteral("ImgYellow"), 240, QColor(255, 255, 0));
    imgConnected = lamp(QStringLiteral("imgConnected"), 240, QColor(0, 255, 0));
    // Without this call the green lamp, created last, would lie on top, and frontLamp() would not
    // name a lamp chosen here.
    bringToFront(imgNotConnected); // red until the first request
    lblErrCounter = label<CounterLabel>(Frame6, QStringLiteral("lblErrCounter"), QStringLiteral("0"), area(1200, 240, 855, 255));
    lblErrCounter->setAlignment(Qt::AlignCenter);
    keepSize(lblErrCounter);
    lblErrCounter->setToolTip(fromText(text::kEventCounterTip));
    // Runs from upper right to lower left, as a slash between the two counters.
    Line1 = new LineControl(Frame6, QPoint(twips(2160), twips(240)), QPoint(twips(2040), twips(480)));
    Line1->setObjectName(QStringLiteral("Line1"));
    lblCounter = label<CounterLabel>(Frame6, QStringLiteral("lblCounter"), QStringLiteral("0"), area(2280, 240, 735, 255));
    lblCounter->setAlignment(Qt::AlignCenter);
    keepSize(lblCounter);
    lblCounter->setToolTip(fromText(text::kRequestCounterTip));
    for (QLabel *counter : {lblErrCounter, lblCounter})
        statusFrame->coverWith(counter);

    // "参数"
    Frame7 = frame(this, QStringLiteral("Frame7"), fromText(text::kParametersFrame), area(6360, 1800, 5895, 2535));
    // One row of the frame: label, value, read and write button, and a red hint below. Tops are
    // given one by one because the controls of a row do not share a line.
    struct ParameterRow {
        QString caption;
        int labelTop, labelWidth;
        QString value;
        int valueTop, buttonTop;
        QString setCaption;
        int hintIndex;
        QString hint;
        int hintTop, hintWidth;
    };
    const ParameterRow parameterRows[] = {
        {fromText(text::kScalingRow), 360, 1575, QStringLiteral("1.0000"), 360, 240, fromText(text::kWriteButton), 1,
         fromText(text::kScalingHint), 720, 2175},
        {fromText(text::kZeroRow), 1080, 1455, QStringLiteral("0.00"), 960, 960, fromText(text::kSetButton), 3,
         fromText(text::kZeroHint), 1440, 3255},
        {fromText(text::kMinimumRow), 1800, 1215, QStringLiteral("1"), 1800, 1680, fromText(text::kSetButton), 0,
         fromText(text::kMinimumHint), 2160, 2535},
    };
    // The row number is the index in lblsetValue, txtsetValue, cmdREADS and cmdSet alike, so a
    // button's index also finds its value box. The hints go by numbers of their own: those of rows
    // 0, 1 and 2 are Label2 elements 1, 3 and 0.
    for (int i = 0; i < 3; ++i) {
        const ParameterRow &row = parameterRows[i];
        lblsetValue.add(i, label(Frame7, elementName(QStringLiteral("lblsetValue"), i), row.caption,
                                 area(240, row.labelTop, row.labelWidth, 255)));
        txtsetValue.add(i, textBox(Frame7, elementName(QStringLiteral("txtsetValue"), i), row.value,
                                   area(2040, row.valueTop, 975, 270), row.caption, true));
        cmdREADS.add(i, button(Frame7, elementName(QStringLiteral("cmdREADS"), i), fromText(text::kReadButton),
                               area(3480, row.buttonTop, 1215, 495)));
        cmdSet.add(i, button(Frame7, elementName(QStringLiteral("cmdSet"), i), row.setCaption,
                             area(4680, row.buttonTop, 1215, 495)));
        QLabel *hint = label(Frame7, elementName(QStringLiteral("Label2"), row.hintIndex), row.hint,
                             area(240, row.hintTop, row.hintWidth, 255));
        setTextColour(hint, Qt::red);
        Label2.add(row.hintIndex, hint);
    }

    // "设备地址修改操作": the current address box covers the gap in "将地址       改为".
    Frame12 = frame(this, QStringLiteral("Frame12"), fromText(text::kAddressFrame), area(6360, 4440, 5895, 1455));
    Label2.add(7, label(Frame12, QStringLiteral("Label2_7"), fromText(text::kAddressChangeCaption),
                        area(360, 480, 1575, 255)));
    // Created after the caption it covers, so that it lies on top. Both boxes have accessible
    // names of their own, since the one caption speaks of both.
    txtSetID.add(0, textBox(Frame12, QStringLiteral("txtSetID_0"), QStringLiteral("1"), area(960, 480, 435, 270),
                            fromText(text::kPresentAddressName)));
    txtSetID.add(1, textBox(Frame12, QStringLiteral("txtSetID_1"), QStringLiteral("1"), area(2280, 480, 555, 270),
                            fromText(text::kTargetAddressName)));
    // Needs the caption and the box in place, as it reads the geometry of both.
    spaceCaptionPastBox(Label2(7), fromText(text::kAddressChangeCaptionBeforeGap), txtSetID(0));
    cmdChangeID = button(Frame12, QStringLiteral("cmdChangeID"), fromText(text::kChangeAddressButton), area(4080, 240, 1215, 495));
    cmdReadAdd = button(Frame12, QStringLiteral("cmdReadAdd"), fromText(text::kReadAddressButton), area(4080, 840, 1215, 495));
    Label2.add(13, label(Frame12, QStringLiteral("Label2_13"), fromText(text::kAddressHint),
                         area(360, 960, 1815, 255)));
    setTextColour(Label2(13), Qt::red);

    // Device information, directly on the window
    Label8.add(5, label(this, QStringLiteral("Label8_5"), fromText(text::kDeviceInfoLabel), area(6480, 6120, 975, 255)));
    TXTtype = textBox(this, QStringLiteral("TXTtype"), QStringLiteral("1000"), area(7560, 6120, 1935, 270),
                      Label8(5)->text());
    Command2 = button(this, QStringLiteral("Command2"), fromText(text::kReadDeviceInfoButton), area(9720, 6000, 1215, 375));

    // "数据查询操作"
    Frame11 = frame(this, QStringLiteral("Frame11"), fromText(text::kQueryFrame), area(120, 6360, 12135, 1215));
    Label8.add(4, label(Frame11, QStringLiteral("Label8_4"), fromText(text::kIntervalLabel), area(960, 480, 1215, 255)));
    txtTimerSet = textBox(Frame11, QStringLiteral("txtTimerSet"), QStringLiteral("1000"), area(2400, 480, 615, 270),
                          Label8(4)->text());
    comDoOnce = button(Frame11, QStringLiteral("comDoOnce"), fromText(text::kOnceButton), area(4320, 360, 1680, 600));
    cmdOneM = button(Frame11, QStringLiteral("cmdOneM"), fromText(text::kCyclicButton), area(6960, 360, 1920, 600));
    cmdStopOnce = button(Frame11, QStringLiteral("cmdStopOnce"), fromText(text::kStopButton), area(9840, 360, 1800, 600));
    for (QPushButton *run : {comDoOnce, cmdOneM, cmdStopOnce})
        run->setFont(runButtonFont());
    // Owned by the window like the controls. The interval in txtTimerSet is not read here.
    Timer2 = new IntervalTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    // "二次开发命令观察窗口"
    Frame1 = frame(this, QStringLiteral("Frame1"), fromText(text::kCommandFrame), area(120, 7680, 12135, 1695));
    Label1 = label(Frame1, QStringLiteral("Label1"), fromText(text::kSendLabel), area(120, 240, 855, 255));
    txtCommand = textBox(Frame1, QStringLiteral("txtCommand"), QString(), area(960, 240, 4575, 315), Label1->text());
    Label7 = label(Frame1, QStringLiteral("Label7"), fromText(text::kReceiveLabel), area(120, 600, 855, 255));
    txtState = place<ReceiveBox>(Frame1, QStringLiteral("txtState"), area(960, 600, 10935, 855));
    // A scroll bar that came and went would change the width left for the text and so break the
    // lines anew; one that is always there keeps the width constant.
    txtState->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget *hexBox : {static_cast<QWidget *>(txtCommand), static_cast<QWidget *>(txtState)})
        layOutWithoutShaping(hexBox);
    txtState->setAccessibleName(Label7->text());

    Label4 = label(this, QStringLiteral("Label4"),
                   fromText(text::kFooter),
                   area(120, 9480, 12375, 255));
}

// Raises the lamp above its siblings and remembers it. Lamps should be switched only through here,
// as a direct raise() would leave frontLamp() naming the wrong one.
void frmMain::bringToFront(QLabel *lamp)
{
    lamp->raise();
    m_frontLamp = lamp;
}

QLabel *frmMain::frontLamp() const { return m_frontLamp; }

// Belongs with replyShown: this one tells the pacer that a change is expected, the other that it
// has been made.
void frmMain::awaitReply(std::chrono::microseconds earliest) { m_pacer->awaitChange(earliest); }

void frmMain::replyShown() { m_pacer->changeMade(); }

void frmMain::setReceiveText(const QString &text) { txtState->replaceText(text); }

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window is shown again after being hidden or minimised; the flag limits the centring to the
    // first time, so that a window the user has moved stays where it is.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *onScreen = screen()) {
        // frameGeometry() includes the title bar and borders, and move() places that same outer
        // corner, so the whole window is centred and not just its contents. The available geometry
        // leaves out areas such as the task bar.
        QRect placed = frameGeometry();
        placed.moveCenter(onScreen->availableGeometry().center());
        move(placed.topLeft());
    }
}

} // namespace co2
