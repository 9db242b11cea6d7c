/*
 * Builds the main window and checks it against a table of its controls, then its icon, fonts,
 * colours, lists and starting state, and last that the controls which paint in a shortened way
 * show the same pixels as plain Qt widgets. Tests that just read share one window, m_window, which
 * is not shown; those that type, restack, paint or pick build a window of their own, so that they
 * leave nothing behind. A picture test sets a plain reference widget beside the control, gives
 * both the same place, font and text, and compares images. Counting styles and event filters tell
 * whether a frame or panel was drawn again or put back from a copy.
 */
#include "app/window/frm_main.h"

#include "pictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <type_traits>

using namespace co2;
using co2::test::drawnAlone;
using co2::test::GroupBoxDrawings;
using co2::test::onScreen;
using co2::test::PanelDrawings;

namespace {

// Twips as the window's layout table gives them, to pixels.
QRect at(int left, int top, int width, int height)
{
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel: at(120, 360, 855, 255) gives
    // QRect(8, 24, 57, 17). The division is whole, so a value that is no multiple of 15 would be
    // cut down, not rounded.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Tries one widget class after another and returns the text that class shows. None of these
// classes derives from another in the list, so the order of the tests does not matter.
QString captionOf(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    // An editable list gives the text of its edit field here, so Combo1 yields "COM4" although no
    // entry is selected.
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->toPlainText();
    // Plain widgets such as PictureShow, Picture2 and Line1 end up here; their table rows expect
    // an empty caption.
    return {};
}

// Lists the indices of an array that really hold a control. Null elements are left out, so a gap
// in the numbering shows as a missing index. The callers compare with ascending lists, so the
// order in which elements() goes through the array counts too.
template<class Control>
QList<int> indicesOf(const ControlArray<Control> &array)
{
    QList<int> indices;
    for (const auto &[index, control] : array.elements())
        if (control)
            indices.append(index);
    return indices;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first and then runs its namesake once for each row of
    // the table.
    void control_data();
    void control();
    void window();
    void stateStartsEmpty();
    void lampsStackedAndBroughtToFront();
    void lampsLookAsStackedLabels();
    void controlArraysHaveExactlyTheirElements();
    void unseenControlsLieOutsideTheDisplay();
    void fonts();
    void redTexts();
    void toolTips();
    void accessibleNames_data();
    void accessibleNames();
    void lists();
    void typingIntoAListLeavesNoEntrySelected();
    void wheelAndArrowsOnAClosedListSelectNothing_data();
    void wheelAndArrowsOnAClosedListSelectNothing();
    void multiLineReceiveBox();
    void receiveBoxTextReplacedWhole();
    void receiveBoxLooksAsSetAfresh_data();
    void receiveBoxLooksAsSetAfresh();
    void hexBoxesLookAsShaped();
    void valueBoxesLookAsDrawnAfresh();
    void countersLookLikeLabels_data();
    void countersLookLikeLabels();
    void framesRepaintFromWhatTheStyleDrew_data();
    void framesRepaintFromWhatTheStyleDrew();
    void countersLookAsLabelsOverTheFrame();
    void changingControlsRepaintOnlyThemselves();

private:
    // Shared by the tests that leave the window as they found it. A test that changes text, focus,
    // stacking or selection must make its own frmMain, or the tests declared after it would see
    // the change.
    frmMain m_window;
};

// One row for each control. The row's name is the control's object name, by which control() looks
// it up; an element of a control array is named by the array and its index, as in txtValue_0. The
// geometry is relative to the parent named in the row, not to the window.
void WindowLayoutTest::control_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");

    // The last argument may be left out for a control that is not hidden; visible then means not
    // hidden by itself or by a parent, not that the user can see it.
    const auto row = [](const char *name, const char *className, const char *parent, QRect geometry,
                        const QString &caption, bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(className) << QString::fromLatin1(parent) << geometry << caption
                            << visible;
    };
    const char *label = "QLabel", *box = "QLineEdit", *button = "QPushButton", *frame = "QGroupBox";

    row("Frame10", frame, "frmMain", at(120, 120, 6015, 735), QStringLiteral("MODBUS设置"));
    row("Frame5", frame, "frmMain", at(6360, 120, 5835, 900), QStringLiteral("串口设置"));
    row("Frame2", frame, "frmMain", at(120, 1080, 6135, 4935), QStringLiteral("观察窗"));
    row("Frame6", frame, "frmMain", at(6360, 1080, 5895, 615), QStringLiteral("运行状态指示"));
    row("Frame7", frame, "frmMain", at(6360, 1800, 5895, 2535), QStringLiteral("参数"));
    row("Frame12", frame, "frmMain", at(6360, 4440, 5895, 1455), QStringLiteral("设备地址修改操作"));
    row("Frame11", frame, "frmMain", at(120, 6360, 12135, 1215), QStringLiteral("数据查询操作"));
    row("Frame1", frame, "frmMain", at(120, 7680, 12135, 1695), QStringLiteral("二次开发命令观察窗口"));

    row("Label8_0", label, "Frame10", at(120, 360, 855, 255), QStringLiteral("设备地址"));
    row("txtStationID", box, "Frame10", at(840, 360, 495, 270), QStringLiteral("2"));
    row("Label8_3", label, "Frame10", at(1560, 360, 855, 255), QStringLiteral("功 能 码"));
    row("txtFunID", box, "Frame10", at(2280, 360, 495, 270), QStringLiteral("3"));
    row("Label8_1", label, "Frame10", at(2880, 360, 855, 255), QStringLiteral("超始地址"));
    row("txtStartID", box, "Frame10", at(3600, 360, 495, 270), QStringLiteral("0"));
    row("Label8_2", label, "Frame10", at(4320, 360, 735, 255), QStringLiteral("数据长度"));
    row("txtDataLength", box, "Frame10", at(5040, 360, 495, 270), QStringLiteral("2"));

    row("Label3", label, "Frame5", at(120, 240, 615, 255), QStringLiteral("串口号"));
    row("Combo1", "QComboBox", "Frame5", at(720, 240, 1095, 300), QStringLiteral("COM4"));
    row("Label5_2", label, "Frame5", at(2040, 240, 615, 255), QStringLiteral("波特率"));
    row("Combo2", "QComboBox", "Frame5", at(2640, 240, 1095, 300), QStringLiteral("19200"));
    row("cmdCom", button, "Frame5", at(4080, 240, 1095, 495), QStringLiteral("保存设置"));

    // This display is 5895 / 15 = 393 pixels wide and 4695 / 15 = 313 high, and what its children
    // place beyond that is clipped.
    row("PictureShow", "QWidget", "Frame2", at(120, 240, 5895, 4695), QString());
    row("lblDanWei_2", label, "PictureShow", at(360, 960, 3615, 495), QStringLiteral("二氧化碳浓度值"));
    row("txtValue_0", box, "PictureShow", at(1560, 1680, 2895, 780), QStringLiteral("0"));
    row("lblDanWei_0", label, "PictureShow", at(4680, 2040, 735, 495), QStringLiteral("ppm"));
    // The second and third value boxes lie inside the display, so they must be hidden outright,
    // together with their labels.
    row("txtValue_1", box, "PictureShow", at(1680, 2880, 2895, 780), QStringLiteral("0"), false);
    row("lblDanWei_1", label, "PictureShow", at(120, 3120, 1455, 495), QStringLiteral("温     度"), false);
    row("txtValue_2", box, "PictureShow", at(1680, 3720, 2895, 780), QStringLiteral("0"), false);
    row("lblDanWei_5", label, "PictureShow", at(0, 3840, 1575, 495), QStringLiteral("湿     度"), false);
    // Not hidden, yet out of sight: its top is at 6960 / 15 = 464, below the 313 pixels of the
    // display. The same holds for lblDanWei_7 at 472 and lblDanWei_4 at 400.
    row("txtValue_3", box, "PictureShow", at(3120, 6960, 2895, 780), QStringLiteral("0"));
    row("lblDanWei_7", label, "PictureShow", at(360, 7080, 2535, 735), QStringLiteral("气     压"));
    row("lblDanWei_4", label, "PictureShow", at(6240, 6000, 495, 495), QString());

    row("Picture2", "QWidget", "Frame6", at(120, 240, 900, 255), QString());
    // One pixel narrower than the other two lamps: 225 / 15 = 15 against 240 / 15 = 16.
    row("imgNotConnected", label, "Picture2", at(360, 0, 225, 240), QString());
    row("ImgYellow", label, "Picture2", at(360, 0, 240, 240), QString());
    row("imgConnected", label, "Picture2", at(360, 0, 240, 240), QString());
    row("lblErrCounter", label, "Frame6", at(1200, 240, 855, 255), QStringLiteral("0"));
    // Given by its two corners in pixels, both included, so it is 9 wide and 17 high. Its first
    // column, 136, is also the last column of lblErrCounter, which starts at 80 and is 57 wide;
    // countersLookAsLabelsOverTheFrame() has to allow for that overlap.
    row("Line1", "QWidget", "Frame6", QRect(QPoint(136, 16), QPoint(144, 32)), QString());
    row("lblCounter", label, "Frame6", at(2280, 240, 735, 255), QStringLiteral("0"));

    row("lblsetValue_0", label, "Frame7", at(240, 360, 1575, 255), QStringLiteral("量程缩放系数"));
    row("txtsetValue_0", box, "Frame7", at(2040, 360, 975, 270), QStringLiteral("1.0000"));
    row("cmdREADS_0", button, "Frame7", at(3480, 240, 1215, 495), QStringLiteral("读出"));
    row("cmdSet_0", button, "Frame7", at(4680, 240, 1215, 495), QStringLiteral("写入"));
    row("Label2_1", label, "Frame7", at(240, 720, 2175, 255), QStringLiteral("值范围为：0.2000-5.0000"));
    row("lblsetValue_1", label, "Frame7", at(240, 1080, 1455, 255), QStringLiteral("零点校正"));
    row("txtsetValue_1", box, "Frame7", at(2040, 960, 975, 270), QStringLiteral("0.00"));
    row("cmdREADS_1", button, "Frame7", at(3480, 960, 1215, 495), QStringLiteral("读出"));
    row("cmdSet_1", button, "Frame7", at(4680, 960, 1215, 495), QStringLiteral("设置"));
    row("Label2_3", label, "Frame7", at(240, 1440, 3255, 255), QStringLiteral("值范围为：1000-10000，默认为4000"));
    row("lblsetValue_2", label, "Frame7", at(240, 1800, 1215, 255), QStringLiteral("显示最小值"));
    row("txtsetValue_2", box, "Frame7", at(2040, 1800, 975, 270), QStringLiteral("1"));
    row("cmdREADS_2", button, "Frame7", at(3480, 1680, 1215, 495), QStringLiteral("读出"));
    row("cmdSet_2", button, "Frame7", at(4680, 1680, 1215, 495), QStringLiteral("设置"));
    row("Label2_0", label, "Frame7", at(240, 2160, 2535, 255), QStringLiteral("值范围为：0-1000，默认为300"));

    // The box txtSetID_0 lies over this label, in the gap of its caption: the label covers the
    // columns 24 to 128 of the frame, the box 64 to 92. Changing the spaces in the caption or the
    // place of the box would put the one over the words of the other.
    row("Label2_7", label, "Frame12", at(360, 480, 1575, 255), QStringLiteral("将地址       改为"));
    row("txtSetID_0", box, "Frame12", at(960, 480, 435, 270), QStringLiteral("1"));
    row("txtSetID_1", box, "Frame12", at(2280, 480, 555, 270), QStringLiteral("1"));
    row("cmdChangeID", button, "Frame12", at(4080, 240, 1215, 495), QStringLiteral("执行"));
    row("cmdReadAdd", button, "Frame12", at(4080, 840, 1215, 495), QStringLiteral("读地址"));
    row("Label2_13", label, "Frame12", at(360, 960, 1815, 255), QStringLiteral("地址值范围为：0-249"));

    row("Label8_5", label, "frmMain", at(6480, 6120, 975, 255), QStringLiteral("设备信息"));
    row("TXTtype", box, "frmMain", at(7560, 6120, 1935, 270), QStringLiteral("1000"));
    row("Command2", button, "frmMain", at(9720, 6000, 1215, 375), QStringLiteral("读设备信息"));

    row("Label8_4", label, "Frame11", at(960, 480, 1215, 255), QStringLiteral("定时时长(ms)"));
    row("txtTimerSet", box, "Frame11", at(2400, 480, 615, 270), QStringLiteral("1000"));
    row("comDoOnce", button, "Frame11", at(4320, 360, 1680, 600), QStringLiteral("单次"));
    row("cmdOneM", button, "Frame11", at(6960, 360, 1920, 600), QStringLiteral("循环"));
    row("cmdStopOnce", button, "Frame11", at(9840, 360, 1800, 600), QStringLiteral("停止"));

    row("Label1", label, "Frame1", at(120, 240, 855, 255), QStringLiteral("发送命令:"));
    row("txtCommand", box, "Frame1", at(960, 240, 4575, 315), QString());
    row("Label7", label, "Frame1", at(120, 600, 855, 255), QStringLiteral("接收命令:"));
    row("txtState", "QPlainTextEdit", "Frame1", at(960, 600, 10935, 855), QString());

    // The caption is read from the window itself, so this row fixes the class, parent, place and
    // visibility; window() checks that the text is not empty.
    row("Label4", label, "frmMain", at(120, 9480, 12375, 255), m_window.Label4->text());
}

void WindowLayoutTest::control()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, visible);

    const auto found = m_window.findChildren<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    // Exactly one match is wanted: a missing control and a name used twice both fail here, before
    // front() is called, which needs a list that is not empty.
    QCOMPARE(found.size(), 1);
    const QWidget *control = found.front();
    // The meta-object names the nearest class declared with Q_OBJECT. A control with its own
    // painting still counts as a QLabel or QLineEdit as long as its subclass leaves that macro
    // out; adding it would fail the row.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(captionOf(control), caption);
    // isVisible() would be false throughout, as this window is not shown. isVisibleTo() tells
    // whether the control would appear if the window did.
    QCOMPARE(control->isVisibleTo(&m_window), visible);
}

void WindowLayoutTest::window()
{
    QCOMPARE(m_window.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(m_window.windowTitle(), QStringLiteral("KT4819P红外二氧化碳传感器工具软件V14.11.13"));
    QCOMPARE(m_window.size(), QSize(834, 653));
    // Equal minimum and maximum sizes keep the user from resizing the window, which fits the
    // missing maximize button checked below.
    QCOMPARE(m_window.minimumSize(), QSize(834, 653));
    QCOMPARE(m_window.maximumSize(), QSize(834, 653));
    QVERIFY(!(m_window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(m_window.windowFlags() & Qt::WindowCloseButtonHint);
    // The program's icon at 32 px, and at 64 px for 200 %: the blue square with the white letters.
    const QIcon icon = m_window.windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(64, 64)));
    // The ratio of 1.0 asks for a picture of 32 by 32 real pixels whatever the scale of the
    // screen, so that the fixed coordinates below hit the same spots everywhere.
    const QImage picture = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(32, 32));
    QCOMPARE(picture.pixelColor(16, 4), QColor(0, 96, 144));
    // Counts the bright pixels in rows 12 to 27, 512 pixels in all, each true comparison adding
    // one. The blue ground has a lightness of (144 + 0) / 2 = 72, far below 200, so it adds
    // nothing; more than 30 bright pixels show that letters were drawn.
    int letterPixels = 0;
    for (int y = 12; y < 28; ++y)
        for (int x = 0; x < 32; ++x)
            letterPixels += picture.pixelColor(x, y).lightness() > 200;
    QVERIFY2(letterPixels > 30, qPrintable(QString::number(letterPixels)));
    QVERIFY(!m_window.Label4->text().isEmpty());

    const QColor grey(224, 224, 224);
    // The casts give the list a single element type, which the braces need. Both checks belong
    // together: a grey in the palette is not painted as the ground of a child widget unless
    // autoFillBackground() is on.
    for (const QWidget *filled : {static_cast<QWidget *>(&m_window), static_cast<QWidget *>(m_window.Frame2),
                                  m_window.PictureShow, m_window.Picture2}) {
        QVERIFY2(filled->autoFillBackground(), qPrintable(filled->objectName()));
        QCOMPARE(filled->palette().color(QPalette::Window), grey);
    }
    QCOMPARE(m_window.Label8(0)->palette().color(QPalette::Window), grey);

    // An interval of 0 keeps the timer still even while it is enabled, so it starts to tick only
    // once it has been given an interval.
    QCOMPARE(m_window.Timer2->interval(), 0);
    QVERIFY(m_window.Timer2->isEnabled());
    QVERIFY(!m_window.Timer2->isTicking());
}

void WindowLayoutTest::stateStartsEmpty()
{
    const MainState &state = m_window.state;
    // The types are checked along with the values, since a width decides where a number overflows:
    // std::int16_t ends at 32767. decltype of a plain member access gives the type as declared, so
    // the const of the reference does not show in it.
    static_assert(std::is_same_v<decltype(state.CommNum), std::int16_t>);
    static_assert(std::is_same_v<decltype(state.CommRate), std::int16_t>);
    static_assert(std::is_same_v<decltype(state.HiByte), std::int32_t>);
    static_assert(std::is_same_v<decltype(state.LoByte), std::uint8_t>);
    static_assert(std::is_same_v<decltype(state.CommReady), bool>);
    static_assert(std::is_same_v<decltype(state.CmdType), std::int16_t>);
    static_assert(std::is_same_v<decltype(state.ReplyLen), std::int16_t>);
    static_assert(std::is_same_v<decltype(state.ParamIndex), std::int16_t>);
    static_assert(std::is_same_v<decltype(state.EventCount), std::int32_t>);
    static_assert(std::is_same_v<decltype(state.SendText), QString>);
    QCOMPARE(state.CommNum, 0);
    QCOMPARE(state.CommRate, 0);
    QCOMPARE(state.HiByte, 0);
    QCOMPARE(state.LoByte, 0);
    QCOMPARE(state.CommReady, false);
    QCOMPARE(state.CmdType, 0);
    QCOMPARE(state.ReplyLen, 0);
    QCOMPARE(state.ParamIndex, 0);
    QCOMPARE(state.EventCount, 0);
    QVERIFY(state.SendText.isEmpty());
}

void WindowLayoutTest::lampsStackedAndBroughtToFront()
{
    // A window of its own, as the test changes which lamp is in front.
    frmMain window;
    QLabel *lamps[] = {window.imgNotConnected, window.ImgYellow, window.imgConnected};
    const QColor colours[] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0)};
    for (int i = 0; i < 3; ++i) {
        QLabel *lamp = lamps[i];
        // Just the corner is compared, because imgNotConnected is 15 pixels wide and the other two
        // are 16. Scaled contents then fit the 16 by 16 picture to each label.
        QCOMPARE(lamp->geometry().topLeft(), lamps[0]->geometry().topLeft());
        QVERIFY(lamp->hasScaledContents());
        const QImage picture = lamp->pixmap().toImage();
        QCOMPARE(picture.size(), QSize(16, 16));
        QCOMPARE(picture.pixelColor(8, 10), colours[i]); // the filled body
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0); // round: corners left clear
        // The three pure colours have a lightness of about 127, half of 255, so a highlight mixed
        // with white comes out above it.
        QVERIFY(picture.pixelColor(6, 5).lightness() > colours[i].lightness()); // highlight
    }
    QCOMPARE(window.frontLamp(), window.imgNotConnected);
    // childAt() returns the topmost child at a point, here (31, 7), which all three lamps cover.
    // It checks the real stacking, where frontLamp() gives the window's own account of it.
    QCOMPARE(window.Picture2->childAt(lamps[0]->geometry().center()), window.imgNotConnected);

    // imgConnected comes twice, so that a lamp which was in front and then covered is brought
    // forward again.
    for (QLabel *lamp : {window.ImgYellow, window.imgConnected, window.imgNotConnected, window.imgConnected}) {
        window.bringToFront(lamp);
        QCOMPARE(window.frontLamp(), lamp);
        QCOMPARE(window.Picture2->childAt(lamps[0]->geometry().center()), lamp);
    }
}

// The lamps draw the whole stack over their rectangles, so that only the one brought to the front
// repaints: on the screen and drawn afresh, the stack looks as three plain labels stacked alike.
void WindowLayoutTest::lampsLookAsStackedLabels()
{
    frmMain window;
    // As the youngest child it lies above the frames that reach into this corner. It must be
    // declared after the window: locals are destroyed in reverse order, so it leaves its parent
    // first and the window does not try to delete an object on the stack. The other tests with a
    // reference on the stack rely on the same order.
    QWidget reference(&window); // in the window's top left corner
    reference.setGeometry(QRect(QPoint(0, 0), window.Picture2->size()));
    reference.setPalette(window.Picture2->palette());
    reference.setAutoFillBackground(true);
    // Counts the paint events of the widgets it watches and returns false, so that the events
    // still reach them.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } lampPaints, labelPaints;
    QMap<QLabel *, QLabel *> labelOf;
    for (QLabel *lamp : {window.imgNotConnected, window.ImgYellow, window.imgConnected}) {
        auto *label = new QLabel(&reference);
        label->setGeometry(lamp->geometry());
        label->setPixmap(lamp->pixmap());
        label->setScaledContents(true);
        labelOf[lamp] = label;
        lamp->installEventFilter(&lampPaints);
        label->installEventFilter(&labelPaints);
    }
    // The labels were stacked in the order of their creation, so the one for the lamp now in front
    // has to be raised before the two stacks can match.
    labelOf[window.frontLamp()]->raise();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each lamp differs from the one in front before it, beginning with imgNotConnected at the
    // start. Asking for the lamp already in front need not repaint anything, and the wait below
    // would run out.
    for (QLabel *lamp : {window.ImgYellow, window.imgConnected, window.imgNotConnected, window.imgConnected,
                         window.ImgYellow, window.imgNotConnected}) {
        lampPaints.count = labelPaints.count = 0;
        window.bringToFront(lamp);
        labelOf[lamp]->raise();
        // Both stacks must have repainted before the screen is read, or an old picture would be
        // compared with a new one.
        QTRY_VERIFY(lampPaints.count > 0 && labelPaints.count > 0);
        // The screen shows what the partial repaints left behind, while grab() draws the whole
        // stack again; a fault in one of the two ways need not show in the other.
        QCOMPARE(onScreen(window.Picture2), onScreen(&reference));
        QCOMPARE(window.Picture2->grab().toImage(), reference.grab().toImage());
    }
}

void WindowLayoutTest::controlArraysHaveExactlyTheirElements()
{
    QCOMPARE(indicesOf(m_window.txtValue), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(indicesOf(m_window.lblDanWei), (QList<int>{0, 1, 2, 4, 5, 7}));
    QCOMPARE(indicesOf(m_window.Label8), (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(indicesOf(m_window.Label2), (QList<int>{0, 1, 3, 7, 13}));
    QCOMPARE(indicesOf(m_window.Label5), (QList<int>{2}));
    QCOMPARE(indicesOf(m_window.txtSetID), (QList<int>{0, 1}));
    QCOMPARE(indicesOf(m_window.lblsetValue), (QList<int>{0, 1, 2}));
    QCOMPARE(indicesOf(m_window.txtsetValue), (QList<int>{0, 1, 2}));
    QCOMPARE(indicesOf(m_window.cmdREADS), (QList<int>{0, 1, 2}));
    QCOMPARE(indicesOf(m_window.cmdSet), (QList<int>{0, 1, 2}));
    // Asking for an index without an element gives null, both past the end, as with txtValue(4),
    // and in a gap between others, as with lblDanWei(3).
    QVERIFY(!m_window.txtValue(4));
    QVERIFY(!m_window.lblDanWei(3));
    QVERIFY(!m_window.Label2(2));
}

void WindowLayoutTest::unseenControlsLieOutsideTheDisplay()
{
    // The rectangle starts at (0, 0) and is thus in the coordinates of the display's children, so
    // their geometry can be compared with it directly.
    const QRect display = m_window.PictureShow->rect();
    for (const QWidget *unseen :
         {static_cast<QWidget *>(m_window.txtValue(3)), static_cast<QWidget *>(m_window.lblDanWei(7)),
          static_cast<QWidget *>(m_window.lblDanWei(4))})
        QVERIFY2(!display.intersects(unseen->geometry()), qPrintable(unseen->objectName()));
    QVERIFY(display.contains(m_window.txtValue(0)->geometry()));
}

void WindowLayoutTest::fonts()
{
    const auto check = [](const QWidget *control, const QString &family, qreal pointSize, bool bold) {
        const QString where = control->objectName();
        // family() returns the name that was asked for, not the font the system found for it, so
        // the check also passes on a machine where the font is not installed.
        QVERIFY2(control->font().family() == family, qPrintable(where));
        // Sizes such as 14.25 need pointSizeF() and a comparison with tolerance; pointSize() would
        // give a whole number.
        QVERIFY2(qFuzzyCompare(control->font().pointSizeF(), pointSize), qPrintable(where));
        QVERIFY2(control->font().bold() == bold, qPrintable(where));
    };
    const QString perpetua = QStringLiteral("Perpetua Titling MT"), song = QStringLiteral("宋体");
    for (int index : {1, 2, 4, 5, 7})
        check(m_window.lblDanWei(index), perpetua, 18, false);
    check(m_window.lblDanWei(0), QStringLiteral("Arial"), 18, false);
    for (int index : {0, 1, 2, 3})
        check(m_window.txtValue(index), song, 36, false);
    for (const QWidget *run : {m_window.comDoOnce, m_window.cmdOneM, m_window.cmdStopOnce})
        check(run, song, 14.25, true);
    // Controls without a font of their own take over the window's.
    QCOMPARE(m_window.Label8(0)->font(), m_window.font());
    QCOMPARE(m_window.cmdCom->font(), m_window.font());
    // The mask takes away the vertical part of the alignment, so that just the horizontal one is
    // compared.
    for (int index : {0, 1, 2, 3})
        QCOMPARE(m_window.txtValue(index)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(m_window.txtStationID->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(m_window.txtsetValue(1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(m_window.TXTtype->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(m_window.lblCounter->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void WindowLayoutTest::redTexts()
{
    const QColor red(255, 0, 0);
    for (const QWidget *hint : {m_window.Label2(0), m_window.Label2(1), m_window.Label2(3), m_window.Label2(13),
                                m_window.lblDanWei(0), m_window.lblDanWei(4)})
        QVERIFY2(hint->palette().color(QPalette::WindowText) == red, qPrintable(hint->objectName()));
    for (const QWidget *plain : {m_window.Label2(7), m_window.lblDanWei(2), m_window.Label8(0)})
        QVERIFY2(plain->palette().color(QPalette::WindowText) != red, qPrintable(plain->objectName()));
    // Without a fill of its own the label lets the ground of the display show through.
    QVERIFY(!m_window.lblDanWei(2)->autoFillBackground());
}

void WindowLayoutTest::toolTips()
{
    QCOMPARE(m_window.lblErrCounter->toolTip(), QStringLiteral("误码率"));
    QCOMPARE(m_window.lblCounter->toolTip(), QStringLiteral("测试统计"));
    // All three need the text, because the lamp in front is the one that gets the mouse.
    for (const QLabel *lamp : {m_window.imgNotConnected, m_window.ImgYellow, m_window.imgConnected})
        QCOMPARE(lamp->toolTip(), QStringLiteral("数据采集通讯状态指示"));
}

// The name a screen reader gives an entry field, which has no caption of its own. As in
// control_data(), the row's name is the object name of the control.
void WindowLayoutTest::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    const auto row = [](const char *control, const QString &name) { QTest::newRow(control) << name; };
    row("txtStationID", QStringLiteral("设备地址"));
    // Spaces that only stretch a caption are left out of the name: the label beside this box reads
    // "功 能 码", and the one of txtValue_1 "温     度".
    row("txtFunID", QStringLiteral("功能码"));
    row("txtStartID", QStringLiteral("超始地址"));
    row("txtDataLength", QStringLiteral("数据长度"));
    row("Combo1", QStringLiteral("串口号"));
    row("Combo2", QStringLiteral("波特率"));
    row("txtValue_0", QStringLiteral("二氧化碳浓度值"));
    row("txtValue_1", QStringLiteral("温度"));
    row("txtValue_2", QStringLiteral("湿度"));
    row("txtValue_3", QStringLiteral("气压"));
    row("txtsetValue_0", QStringLiteral("量程缩放系数"));
    row("txtsetValue_1", QStringLiteral("零点校正"));
    row("txtsetValue_2", QStringLiteral("显示最小值"));
    // One label, Label2_7, serves both of these boxes, so its caption is divided between them.
    row("txtSetID_0", QStringLiteral("将地址"));
    row("txtSetID_1", QStringLiteral("改为"));
    row("TXTtype", QStringLiteral("设备信息"));
    row("txtTimerSet", QStringLiteral("定时时长(ms)"));
    row("txtCommand", QStringLiteral("发送命令:"));
    row("txtState", QStringLiteral("接收命令:"));
    // Labels and buttons are read by their caption: no name of their own.
    row("Label8_0", QString());
    row("cmdCom", QString());
}

void WindowLayoutTest::accessibleNames()
{
    QFETCH(QString, name);
    const auto *control = m_window.findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->accessibleName(), name);
}

void WindowLayoutTest::lists()
{
    QStringList ports;
    for (int n = 1; n <= 16; ++n)
        ports.append(QStringLiteral("COM%1").arg(n));
    const auto entries = [](const QComboBox *combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    };
    QCOMPARE(entries(m_window.Combo1), ports);
    QCOMPARE(entries(m_window.Combo2),
             (QStringList{QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"),
                          QStringLiteral("19200")}));
    for (const QComboBox *combo : {m_window.Combo1, m_window.Combo2}) {
        QVERIFY(combo->isEditable());
        // No entry is selected at the start; the texts checked below stand in the edit fields
        // alone. Code that asks for the index therefore gets -1 although a port and a rate are
        // shown.
        QCOMPARE(combo->currentIndex(), -1);
    }
    QCOMPARE(m_window.Combo1->currentText(), QStringLiteral("COM4"));
    QCOMPARE(m_window.Combo2->currentText(), QStringLiteral("19200"));
}

void WindowLayoutTest::multiLineReceiveBox()
{
    // With the bar always there, the width left for the text stays the same and lines do not wrap
    // anew when a reply grows past the height of the box.
    QCOMPARE(m_window.txtState->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!m_window.txtState->isReadOnly());
    QVERIFY(!m_window.txtCommand->isReadOnly());
}

void WindowLayoutTest::receiveBoxTextReplacedWhole()
{
    frmMain window;
    QTest::keyClicks(window.txtState, QStringLiteral("typed"));
    QTest::keyClick(window.txtState, Qt::Key_Return);
    QTest::keyClicks(window.txtState, QStringLiteral("two lines"));
    // Makes sure that the typing left something to undo; without it the check after each
    // replacement would prove nothing.
    QVERIFY(window.txtState->document()->isUndoAvailable());

    // A long text, an empty one and a short one in turn, so that remains of the text before would
    // show. An empty document still has one block, so the count of 1 holds for it too.
    for (const QString &text : {QStringLiteral(" 01 03 04 01 90 00 0A BA 3C"), QString(), QStringLiteral(" 0F")}) {
        window.setReceiveText(text);
        QCOMPARE(window.txtState->toPlainText(), text);
        QCOMPARE(window.txtState->document()->blockCount(), 1);
        QCOMPARE(window.txtState->textCursor().position(), 0);
        QVERIFY(!window.txtState->document()->isUndoAvailable());
    }
}

void WindowLayoutTest::receiveBoxLooksAsSetAfresh_data()
{
    QTest::addColumn<QString>("text");
    // Makes a dump of the given number of bytes, three characters for each: the first are 0B, 30
    // and 55, from 11, 48 and 85. The factor 37 is odd, so the values repeat only after 256 bytes.
    // 90 bytes give 270 characters, 400 bytes give 1200.
    const auto dump = [](int bytes) {
        QString text;
        for (int i = 0; i < bytes; ++i)
            text += QStringLiteral(" %1").arg((i * 37 + 11) % 256, 2, 16, QLatin1Char('0')).toUpper();
        return text;
    };
    QTest::newRow("cleared at a send") << QString();
    QTest::newRow("a measurement's reply") << QStringLiteral(" 01 03 04 01 90 00 0A BA 3C");
    QTest::newRow("a reply wrapped onto several lines") << dump(90);
    QTest::newRow("a reply that needs the scroll bar") << dump(400);
}

// Whatever the box held, and wherever the user left its cursor and scroll bar, the text of an
// exchange looks, scrolls and selects as in a box given that text afresh: cursor at the start,
// nothing selected, scrolled to the top.
void WindowLayoutTest::receiveBoxLooksAsSetAfresh()
{
    QFETCH(QString, text);
    frmMain window;
    QPlainTextEdit afresh(window.txtState->parentWidget());
    afresh.setGeometry(window.txtState->geometry());
    afresh.setFont(window.txtState->font());
    afresh.setVerticalScrollBarPolicy(window.txtState->verticalScrollBarPolicy());
    // Lies in the same place as the real box but beneath it, so that the real one stays exposed
    // and can take the focus.
    afresh.lower();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPlainTextEdit *box = window.txtState;
    box->setFocus();
    // Short texts are pasted four times, so that the box holds something other than the text set
    // later: the measurement's reply has 27 characters and becomes 108. The empty text stays
    // empty, and the typing below then provides the content.
    box->insertPlainText(text.size() > 60 ? text : QString(text + text + text + text)); // pasted
    QTest::keyClicks(box, QStringLiteral(" 0F"));
    // Leaves the scroll bar, and then the selection, in a state that the new text has to undo.
    box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    box->selectAll();
    window.setReceiveText({}); // the send before the reply
    window.setReceiveText(text);
    // The box set afresh has no focus; a caret or a focus mark in this one alone would make the
    // pictures differ.
    box->clearFocus();
    afresh.setPlainText(text);

    QCOMPARE(box->toPlainText(), text);
    QCOMPARE(box->textCursor().position(), 0);
    QVERIFY(!box->textCursor().hasSelection());
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    // The same range of the scroll bar means that both boxes broke the text into the same number
    // of lines.
    QCOMPARE(box->verticalScrollBar()->maximum(), afresh.verticalScrollBar()->maximum());
    QCOMPARE(box->grab().toImage(), afresh.grab().toImage());
    // Comparing again with everything selected, and then scrolled to the end, reaches what the
    // first picture leaves out: the colours of a selection and the lines further down.
    box->selectAll();
    afresh.selectAll();
    QCOMPARE(box->grab().toImage(), afresh.grab().toImage());
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    afresh.verticalScrollBar()->setValue(afresh.verticalScrollBar()->maximum());
    QCOMPARE(box->grab().toImage(), afresh.grab().toImage());
}

// The send and receive boxes and the value boxes lay their text out without shaping: a hex dump of
// every byte value, and the values, look as they do in a box that shapes them.
void WindowLayoutTest::hexBoxesLookAsShaped()
{
    frmMain window;
    // Turns a plain widget into a twin of the box: same parent, place and font, but with the
    // default style strategy, which drops any strategy set on the box's font and leaves text to be
    // shaped as usual. What is particular to a class, such as alignment or scroll bar policy, is
    // set by the caller.
    const auto shapedLike = [](QWidget *box, QWidget *shaped) {
        shaped->setParent(box->parentWidget());
        shaped->setGeometry(box->geometry());
        QFont font = box->font();
        font.setStyleStrategy(QFont::PreferDefault);
        shaped->setFont(font);
    };
    QPlainTextEdit shapedState;
    shapedLike(window.txtState, &shapedState);
    shapedState.setVerticalScrollBarPolicy(window.txtState->verticalScrollBarPolicy());
    QLineEdit shapedCommand;
    shapedLike(window.txtCommand, &shapedCommand);
    QString dump;
    // Every byte value once, from " 00" to " FF", 768 characters in all.
    for (int byte = 0; byte < 256; ++byte)
        dump += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setReceiveText(dump);
    shapedState.setPlainText(dump);
    QCOMPARE(window.txtState->grab().toImage(), shapedState.grab().toImage());
    // mid(1, 60) skips the leading space and takes 20 bytes, "00 " to "13 ", which gives the dump
    // the form of the first text: a space after each byte.
    for (const QString &echo : {QStringLiteral("01 03 00 00 00 02 C4 0B "), dump.mid(1, 60)}) {
        window.txtCommand->setText(echo);
        shapedCommand.setText(echo);
        // setText() leaves the cursor at the end, and a line edit scrolls to its cursor. Going
        // back to the start makes both boxes show the beginning of a text too long for them.
        window.txtCommand->setCursorPosition(0);
        shapedCommand.setCursorPosition(0);
        QCOMPARE(window.txtCommand->grab().toImage(), shapedCommand.grab().toImage());
    }
    QLineEdit shapedValue;
    shapedLike(window.txtValue(0), &shapedValue);
    shapedValue.setAlignment(window.txtValue(0)->alignment());
    for (const char *value : {"400", "-12.5", "0.002", "-32768", "65535", "8888888888888"}) {
        window.txtValue(0)->setText(QString::fromLatin1(value));
        shapedValue.setText(QString::fromLatin1(value));
        QVERIFY2(window.txtValue(0)->grab().toImage() == shapedValue.grab().toImage(), value);
    }
}

// The value boxes put their panel back as the style drew it over the same pixels: on the screen and
// drawn alone, through changes of text, focus and selection, a value box looks as when its panel is
// drawn afresh.
void WindowLayoutTest::valueBoxesLookAsDrawnAfresh()
{
    frmMain window;
    QLineEdit *box = window.txtValue(0);
    auto *kept = qobject_cast<QProxyStyle *>(box->style());
    // The box must have a proxy style of its own; the test gets at the drawing of the panel by
    // exchanging the style beneath it.
    QVERIFY(kept);
    // Puts a new counting style of the application's kind beneath the box's style. The proxy style
    // takes ownership of it, so the pointer returned is there for reading the count and must not
    // be deleted.
    const auto drawnAfresh = [kept] { // by a new style, so that nothing kept is put back
        auto *drawings = new PanelDrawings(QApplication::style()->name());
        kept->setBaseStyle(drawings);
        return drawings;
    };
    // Its count is read before check() first runs, because each check() puts another style in its
    // place.
    const PanelDrawings *drawings = drawnAfresh();
    // The flash time belongs to the whole application, so it is kept here and given back at the
    // end of the test. A caret that blinked between two pictures would make equal boxes differ.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // the caret shown without blinking
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const int drawnAtTheStart = drawings->drawn;
    // The events are handled after each value; otherwise Qt would merge the four changes into a
    // single repaint.
    for (const char *value : {"400", "401", "-32768", "0.002"}) {
        box->setText(QString::fromLatin1(value));
        QCoreApplication::processEvents();
    }
    QCOMPARE(drawings->drawn, drawnAtTheStart); // a new value alone: the panel put back every time

    // Makes one change and compares the box in two ways. Drawn alone twice in a row, it must look
    // the same both times; then the screen as it stands must equal the screen after a new style
    // has drawn the panel. The picture shown has to be taken before the style is exchanged. A
    // comparison that fails leaves just this lambda, and the test goes on with the next change.
    const auto check = [&](const std::function<void()> &change) {
        change();
        QCoreApplication::processEvents();
        const QImage shown = onScreen(box);
        const QImage alone = drawnAlone(box, window.devicePixelRatio()); // over other pixels: drawn
        QCOMPARE(drawnAlone(box, window.devicePixelRatio()), alone); // put back
        drawnAfresh();
        box->update();
        QCoreApplication::processEvents();
        QCOMPARE(onScreen(box), shown);
    };
    for (const char *value : {"400", "401", "-12.5", "0.002", "8888888888888"})
        check([&] { box->setText(QString::fromLatin1(value)); });
    // Focus adds the caret, placed here between two digits, so that it is drawn over the text as
    // well as the panel.
    check([&] {
        box->setFocus();
        box->setCursorPosition(1);
    });
    check([&] { box->selectAll(); });
    check([&] {
        box->deselect();
        QTest::keyClicks(box, QStringLiteral("12"));
    });
    // Moving the focus elsewhere must remove caret and focus mark from the box, while its text
    // changes in the same step.
    check([&] {
        window.txtStationID->setFocus();
        box->setText(QStringLiteral("7"));
    });
    check([&] { box->setEnabled(false); });
    QApplication::setCursorFlashTime(flashTime);
}

void WindowLayoutTest::countersLookLikeLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << QStringLiteral("0");
    QTest::newRow("run started") << QStringLiteral("1");
    QTest::newRow("every digit") << QStringLiteral("1234567890");
    QTest::newRow("wrap point") << QStringLiteral("65536");
    // EventCount is a std::int32_t, so this is the highest number it can hold, with ten digits.
    QTest::newRow("largest event count") << QStringLiteral("2147483647");
    // The minus sign and the empty text cannot be put together from digits, yet they too must look
    // as a label shows them.
    QTest::newRow("not a number") << QStringLiteral("-1");
    QTest::newRow("empty") << QString();
}

// The counters draw their digits from glyphs laid out once; what they show must not differ by a
// pixel from a label of the same font, colours and place.
void WindowLayoutTest::countersLookLikeLabels()
{
    QFETCH(QString, text);
    // This window is not shown; grab() draws a hidden widget as well, each by itself, so it does
    // not matter that counter and reference have the same place.
    frmMain window;
    for (QLabel *counter : {window.lblErrCounter, window.lblCounter}) {
        QLabel reference(counter->parentWidget());
        reference.setGeometry(counter->geometry());
        reference.setFont(counter->font());
        reference.setPalette(counter->palette());
        reference.setAutoFillBackground(counter->autoFillBackground());
        reference.setAlignment(counter->alignment());
        reference.setText(text);
        counter->setText(text);
        QCOMPARE(counter->grab().toImage(), reference.grab().toImage());
    }
}

void WindowLayoutTest::framesRepaintFromWhatTheStyleDrew_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the counters' and lamps' frame") << QStringLiteral("Frame6");
    QTest::newRow("the frame of the box focused at the start") << QStringLiteral("Frame10");
}

// A frame whose controls change often repaints from the copy it keeps of what the style drew,
// which is exactly what the style draws: the frame with its controls looks as one drawn afresh.
void WindowLayoutTest::framesRepaintFromWhatTheStyleDrew()
{
    QFETCH(QString, name);
    frmMain window;
    auto *still = window.findChild<QGroupBox *>(name);
    QVERIFY(still);
    GroupBoxDrawings style;
    // setStyle() on a widget does not take ownership, so the style stays a local of this test and
    // has to be taken off the frame before it is destroyed.
    still->setStyle(&style);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QGroupBox reference(still->title(), &window);
    reference.setGeometry(still->geometry());
    reference.setPalette(still->palette());
    reference.setFont(still->font());
    reference.setAutoFillBackground(true);
    reference.setStyle(&style);
    drawnAlone(still); // drawn by the style, and copied once that has returned
    // The copy is made when control is back in the event loop, so the count is taken after this
    // call. From here on, drawing the frame must not ask the style again.
    QCoreApplication::processEvents();
    const int drawnForTheCopy = style.drawn;
    // The frame comes from its copy and the reference from the style, so the style's count rises
    // by one, not by two.
    QCOMPARE(drawnAlone(still), drawnAlone(&reference));
    QCOMPARE(style.drawn, drawnForTheCopy + 1); // the reference only
    // The style is declared after the window and destroyed before it; without this line the frame
    // would keep a pointer to a style that is gone.
    still->setStyle(nullptr);
}

// Over the frame's copy, the counters look exactly as plain labels over the frame the style draws
// (with the line over a corner): on the screen, and drawn alone in another pixel format (the
// frame's part drawn by the style) and again (from a copy in that format).
void WindowLayoutTest::countersLookAsLabelsOverTheFrame()
{
    frmMain window;
    QGroupBox reference(window.Frame6->title(), &window);
    reference.setGeometry(window.Frame6->geometry());
    reference.setPalette(window.Frame6->palette());
    reference.setFont(window.Frame6->font());
    reference.setAutoFillBackground(true);
    reference.lower(); // under the window's frames
    // The labels get no font or palette of their own: they take over those of the reference, which
    // were copied from the frame.
    QMap<QLabel *, QLabel *> labelOf;
    for (QLabel *counter : {window.lblErrCounter, window.lblCounter}) {
        auto *label = new QLabel(&reference);
        label->setGeometry(counter->geometry());
        label->setAlignment(counter->alignment());
        labelOf[counter] = label;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This attribute tells Qt that the widget paints all of its pixels, so nothing is painted
    // beneath it first. A counter can promise that once it has a piece of the frame's copy to draw
    // under its digits.
    QTRY_VERIFY(window.lblCounter->testAttribute(Qt::WA_OpaquePaintEvent)); // once the frame has its copy
    const qreal ratio = window.devicePixelRatio();
    const QWidget::RenderFlags withChildren = QWidget::DrawWindowBackground | QWidget::DrawChildren;
    // Cuts the place of a control out of a picture of its frame, scaled to real pixels: at a ratio
    // of 2, lblErrCounter at (80, 16) with 57 by 17 becomes (160, 32) with 114 by 34. All parts
    // are brought to one format, so that just the colours are compared. A label and its counter
    // have the same position in their frames, so this serves both.
    const auto part = [ratio](const QImage &frame, const QWidget *control) {
        const QRectF area(QPointF(control->pos()) * ratio, QSizeF(control->size()) * ratio);
        return frame.copy(area.toRect()).convertToFormat(QImage::Format_ARGB32);
    };
    for (const QString &text : {QStringLiteral("1"), QStringLiteral("65536"), QStringLiteral("2147483647"),
                                QStringLiteral("-1"), QString()}) {
        for (QLabel *counter : {window.lblErrCounter, window.lblCounter}) {
            counter->setText(text);
            labelOf[counter]->setText(text);
        }
        QCoreApplication::processEvents();
        const QImage drawnByTheStyle = drawnAlone(window.Frame6, ratio, withChildren);
        QCoreApplication::processEvents(); // the frame copied in this format
        const QImage drawnFromTheCopy = drawnAlone(window.Frame6, ratio, withChildren);
        // The one line widget is lent to the reference for this picture and then given back. Qt
        // hides a widget when its parent changes, hence show() after each move.
        window.Line1->setParent(&reference); // drawn over the error counter's corner, as in the window
        window.Line1->show();
        const QImage expected = drawnAlone(&reference, ratio, withChildren);
        window.Line1->setParent(window.Frame6);
        window.Line1->show();
        for (QLabel *counter : {window.lblErrCounter, window.lblCounter}) {
            const QString where = text + QLatin1Char(' ') + counter->objectName();
            const QImage plain = part(expected, labelOf[counter]);
            QVERIFY2(part(drawnByTheStyle, counter) == plain, qPrintable(where));
            QVERIFY2(part(drawnFromTheCopy, counter) == plain, qPrintable(where));
            // The screen is compared only where a picture of it could be had; a null image leaves
            // this check out.
            if (const QImage shown = onScreen(counter); !shown.isNull())
                QVERIFY2(shown.convertToFormat(QImage::Format_ARGB32) == plain, qPrintable(where));
        }
    }
}

// What changes with every exchange (a counter, a lamp, the receive box) repaints itself alone, not
// the frame around it: the counters draw under their digits the part of their frame's copy of
// what the style drew.
void WindowLayoutTest::changingControlsRepaintOnlyThemselves()
{
    // Counts paint events by object name. The receive box paints its text in its viewport, which
    // Qt names qt_scrollarea_viewport, so that name stands for the box below.
    struct PaintCounter : QObject {
        QMap<QString, int> paints;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints[watched->objectName()];
            return false;
        }
    } counter;
    frmMain window;
    GroupBoxDrawings style;
    window.Frame6->setStyle(&style);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Installed after the window is exposed, so that the first painting of the window is not
    // counted.
    for (QWidget *watched : window.findChildren<QWidget *>())
        watched->installEventFilter(&counter);
    // Changes what one exchange with the sensor changes, waits until a counter has painted, and
    // handles the remaining events so that repaints still waiting are counted too.
    const auto exchange = [&](const QString &count, QLabel *lamp) {
        window.lblCounter->setText(count);
        window.lblErrCounter->setText(count);
        window.bringToFront(lamp);
        window.setReceiveText(count);
        QTRY_VERIFY(counter.paints.contains(QStringLiteral("lblErrCounter")));
        QCoreApplication::processEvents();
    };
    exchange(QStringLiteral("2"), window.ImgYellow); // the frame on screen is copied in the screen's format
    counter.paints.clear();
    const int drawnBefore = style.drawn;
    // Text and lamp both differ from the round before; setting the same ones again might repaint
    // nothing, and the wait would run out.
    exchange(QStringLiteral("3"), window.imgConnected);
    for (const char *changed : {"imgConnected", "lblCounter", "lblErrCounter", "qt_scrollarea_viewport"})
        QVERIFY2(counter.paints.contains(QString::fromLatin1(changed)), changed);
    for (const char *behind : {"Frame6", "Frame1", "frmMain"})
        QVERIFY2(!counter.paints.contains(QString::fromLatin1(behind)), behind);
    // The frame's style was not asked to draw in this round, so what lies under the digits came
    // from the copy.
    QCOMPARE(style.drawn, drawnBefore);
    window.Frame6->setStyle(nullptr);
}

void WindowLayoutTest::typingIntoAListLeavesNoEntrySelected()
{
    frmMain window;
    // Entry 1 is "9600". The key End puts the cursor behind it, and the typed "0" makes "96000",
    // which is not in the list. A plain QComboBox keeps its index while its text is edited, so the
    // window must set it to -1 itself. The count of 4 shows that the typed text was not added as
    // an entry.
    window.Combo2->setCurrentIndex(1);
    QTest::keyClick(window.Combo2->lineEdit(), Qt::Key_End);
    QTest::keyClicks(window.Combo2->lineEdit(), QStringLiteral("0"));
    QCOMPARE(window.Combo2->currentIndex(), -1);
    QCOMPARE(window.Combo2->currentText(), QStringLiteral("96000"));
    QCOMPARE(window.Combo2->count(), 4);
}

// The wheel over a closed list leaves it alone; the arrow and page keys open it, so that the
// keyboard picks in the open list.
void WindowLayoutTest::wheelAndArrowsOnAClosedListSelectNothing_data()
{
    // No Qt key has the value 0, so it can stand for the wheel, whose direction is in the second
    // column.
    QTest::addColumn<int>("key"); // 0: the wheel
    QTest::addColumn<int>("wheelSteps");
    QTest::newRow("wheel up") << 0 << 1;
    QTest::newRow("wheel down") << 0 << -1;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0;
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0;
}

void WindowLayoutTest::wheelAndArrowsOnAClosedListSelectNothing()
{
    QFETCH(int, key);
    QFETCH(int, wheelSteps);
    frmMain window;
    window.show();
    // Waits for the window to be active, not merely exposed, since the keys and the open list
    // depend on it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QComboBox *list = window.Combo2;
    // Entry 1 has neighbours on both sides, so a step up or down would show as 0 or 2.
    list->setCurrentIndex(1);
    // activated is sent when the user picks an entry, not when code sets the index, so the spy
    // also notices a pick that ends on the same entry.
    QSignalSpy picks(list, &QComboBox::activated);

    if (key) {
        QTest::keyClick(list, Qt::Key(key));
        QTRY_VERIFY(list->view()->isVisible());
        // Closes the list without choosing, so that index and spy show what the key alone has
        // done.
        list->hidePopup();
    } else {
        const QPointF centre = QRectF(list->rect()).center();
        // An angle of 120 is one notch of a common wheel; its sign gives the direction.
        QWheelEvent wheel(centre, list->mapToGlobal(centre), {}, QPoint(0, 120 * wheelSteps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() returns after the list has handled the wheel, so its state can be checked at
        // once.
        QApplication::sendEvent(list, &wheel);
        QVERIFY(!list->view()->isVisible());
    }
    QCOMPARE(list->currentIndex(), 1);
    QVERIFY(picks.isEmpty());
}

// Creates a QApplication before the test object. The object holds a frmMain as a member, and a
// widget cannot be made without the application.
QTEST_MAIN(WindowLayoutTest)
#include "test_window_layout.moc"
