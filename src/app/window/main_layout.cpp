/*
 * Keeps the main window's controls as rows of a constant table and serves them singly by name
 * (placeOf) or all together in table order (mainWindowLayout). The rest makes fonts: windowFont
 * for the window, from which its controls inherit, and applyTypeface for a control whose row names
 * a typeface of its own. The table is fixed at compile time, so the only state changed here is the
 * font of a control passed in. Some typefaces build on the font the control has at that moment,
 * which makes the order of font calls matter.
 */
#include "app/window/main_layout.h"

#include "core/texts.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace co2 {
namespace {

using enum ControlKind;

// Places are relative to the parent, in twips that twips() divides by 15: Frame10 at 120, 120 and
// 6015 by 735 becomes 8, 8 and 401 by 49 pixels. A parent's row stands before those of its
// children, so a builder going down the table finds the parent already made. A row that stops
// early takes the defaults of ControlPlace: no caption, the window's typeface, not hidden.
// PictureShow is 4695 / 15 = 313 pixels high, so lblDanWei_7, starting at 7080 / 15 = 472, falls
// outside it.
constexpr std::array kLayout = std::to_array<ControlPlace>({
    // "MODBUS设置"
    {"Frame10", "", Frame, 120, 120, 6015, 735, text::kModbusFrame},
    {"Label8_0", "Frame10", Label, 120, 360, 855, 255, text::kStationLabel},
    {"txtStationID", "Frame10", CentredBox, 840, 360, 495, 270, "2"},
    {"Label8_3", "Frame10", Label, 1560, 360, 855, 255, text::kFunctionLabel},
    {"txtFunID", "Frame10", CentredBox, 2280, 360, 495, 270, "3"},
    {"Label8_1", "Frame10", Label, 2880, 360, 855, 255, text::kStartLabel},
    {"txtStartID", "Frame10", CentredBox, 3600, 360, 495, 270, "0"},
    {"Label8_2", "Frame10", Label, 4320, 360, 735, 255, text::kDataLengthLabel},
    {"txtDataLength", "Frame10", CentredBox, 5040, 360, 495, 270, "2"},

    // "串口设置"
    {"Frame5", "", Frame, 6360, 120, 5835, 900, text::kSerialFrame},
    {"Label3", "Frame5", Label, 120, 240, 615, 255, text::kPortLabel},
    {"Combo1", "Frame5", PickList, 720, 240, 1095, 300, "COM4"},
    {"Label5_2", "Frame5", Label, 2040, 240, 615, 255, text::kRateLabel},
    {"Combo2", "Frame5", PickList, 2640, 240, 1095, 300, "19200"},
    {"cmdCom", "Frame5", Button, 4080, 240, 1095, 495, text::kSaveSettingsButton},

    // "观察窗": the value display clips its children, so those placed beyond it are never seen.
    {"Frame2", "", Frame, 120, 1080, 6135, 4935, text::kObservationFrame},
    {"PictureShow", "Frame2", Panel, 120, 240, 5895, 4695},
    {"lblDanWei_2", "PictureShow", Label, 360, 960, 3615, 495, text::kConcentrationUnit, Typeface::Unit},
    {"lblDanWei_0", "PictureShow", Label, 4680, 2040, 735, 495, text::kPpmUnit, Typeface::UnitArial},
    {"lblDanWei_1", "PictureShow", Label, 120, 3120, 1455, 495, text::kTemperatureUnit, Typeface::Unit, true},
    {"lblDanWei_5", "PictureShow", Label, 0, 3840, 1575, 495, text::kHumidityUnit, Typeface::Unit, true},
    {"lblDanWei_7", "PictureShow", Label, 360, 7080, 2535, 735, text::kPressureUnit, Typeface::Unit},
    {"lblDanWei_4", "PictureShow", Label, 6240, 6000, 495, 495, "", Typeface::Unit},
    {"txtValue_0", "PictureShow", CentredBox, 1560, 1680, 2895, 780, "0", Typeface::Value},
    {"txtValue_1", "PictureShow", CentredBox, 1680, 2880, 2895, 780, "0", Typeface::Value, true},
    {"txtValue_2", "PictureShow", CentredBox, 1680, 3720, 2895, 780, "0", Typeface::Value, true},
    {"txtValue_3", "PictureShow", CentredBox, 3120, 6960, 2895, 780, "0", Typeface::Value},

    // "运行状态指示": three stacked lamps, the counters beside them.
    {"Frame6", "", Frame, 6360, 1080, 5895, 615, text::kStatusFrame},
    {"Picture2", "Frame6", Panel, 120, 240, 900, 255},
    {"imgNotConnected", "Picture2", Lamp, 360, 0, 225, 240},
    {"ImgYellow", "Picture2", Lamp, 360, 0, 240, 240},
    {"imgConnected", "Picture2", Lamp, 360, 0, 240, 240},
    {"lblErrCounter", "Frame6", Counter, 1200, 240, 855, 255, "0"},
    {"lblCounter", "Frame6", Counter, 2280, 240, 735, 255, "0"},

    // "参数": a row per parameter, its hint under it.
    {"Frame7", "", Frame, 6360, 1800, 5895, 2535, text::kParametersFrame},
    {"lblsetValue_0", "Frame7", Label, 240, 360, 1575, 255, text::kScalingRow},
    {"txtsetValue_0", "Frame7", CentredBox, 2040, 360, 975, 270, "1.0000"},
    {"cmdREADS_0", "Frame7", Button, 3480, 240, 1215, 495, text::kReadButton},
    {"cmdSet_0", "Frame7", Button, 4680, 240, 1215, 495, text::kWriteButton},
    {"Label2_1", "Frame7", Hint, 240, 720, 2175, 255, text::kScalingHint},
    {"lblsetValue_1", "Frame7", Label, 240, 1080, 1455, 255, text::kZeroRow},
    {"txtsetValue_1", "Frame7", CentredBox, 2040, 960, 975, 270, "0.00"},
    {"cmdREADS_1", "Frame7", Button, 3480, 960, 1215, 495, text::kReadButton},
    {"cmdSet_1", "Frame7", Button, 4680, 960, 1215, 495, text::kSetButton},
    {"Label2_3", "Frame7", Hint, 240, 1440, 3255, 255, text::kZeroHint},
    {"lblsetValue_2", "Frame7", Label, 240, 1800, 1215, 255, text::kMinimumRow},
    {"txtsetValue_2", "Frame7", CentredBox, 2040, 1800, 975, 270, "1"},
    {"cmdREADS_2", "Frame7", Button, 3480, 1680, 1215, 495, text::kReadButton},
    {"cmdSet_2", "Frame7", Button, 4680, 1680, 1215, 495, text::kSetButton},
    {"Label2_0", "Frame7", Hint, 240, 2160, 2535, 255, text::kMinimumHint},

    // "设备地址修改操作": the current address box covers the gap in "将地址       改为".
    {"Frame12", "", Frame, 6360, 4440, 5895, 1455, text::kAddressFrame},
    {"Label2_7", "Frame12", Label, 360, 480, 1575, 255, text::kAddressChangeCaption},
    {"txtSetID_0", "Frame12", TextBox, 960, 480, 435, 270, "1"},
    {"txtSetID_1", "Frame12", TextBox, 2280, 480, 555, 270, "1"},
    {"cmdChangeID", "Frame12", Button, 4080, 240, 1215, 495, text::kChangeAddressButton},
    {"cmdReadAdd", "Frame12", Button, 4080, 840, 1215, 495, text::kReadAddressButton},
    {"Label2_13", "Frame12", Hint, 360, 960, 1815, 255, text::kAddressHint},

    // Device information, directly on the window
    {"Label8_5", "", Label, 6480, 6120, 975, 255, text::kDeviceInfoLabel},
    {"TXTtype", "", TextBox, 7560, 6120, 1935, 270, "1000"},
    {"Command2", "", Button, 9720, 6000, 1215, 375, text::kReadDeviceInfoButton},

    // "数据查询操作"
    {"Frame11", "", Frame, 120, 6360, 12135, 1215, text::kQueryFrame},
    {"Label8_4", "Frame11", Label, 960, 480, 1215, 255, text::kIntervalLabel},
    {"txtTimerSet", "Frame11", TextBox, 2400, 480, 615, 270, "1000"},
    {"comDoOnce", "Frame11", Button, 4320, 360, 1680, 600, text::kOnceButton, Typeface::Run},
    {"cmdOneM", "Frame11", Button, 6960, 360, 1920, 600, text::kCyclicButton, Typeface::Run},
    {"cmdStopOnce", "Frame11", Button, 9840, 360, 1800, 600, text::kStopButton, Typeface::Run},

    // "二次开发命令观察窗口"
    {"Frame1", "", Frame, 120, 7680, 12135, 1695, text::kCommandFrame},
    {"Label1", "Frame1", Label, 120, 240, 855, 255, text::kSendLabel},
    {"txtCommand", "Frame1", TextBox, 960, 240, 4575, 315, "", Typeface::Hex},
    {"Label7", "Frame1", Label, 120, 600, 855, 255, text::kReceiveLabel},
    {"txtState", "Frame1", ReceiveBox, 960, 600, 10935, 855, "", Typeface::Hex},

    {"Label4", "", Label, 120, 9480, 12375, 255, text::kFooter},
});

// The size is a qreal set through setPointSizeF because the run buttons need a fraction: 14.25 pt
// is exactly 19 pixels at 96 dpi, where a whole 14 pt would give about 18.7.
QFont makeFont(const QString &family, qreal pointSize, bool bold = false)
{
    QFont result(family);
    result.setPointSizeF(pointSize);
    // Set even when false, so the weight counts as chosen and a bold parent font does not pass its
    // weight on.
    result.setBold(bold);
    return result;
}

// The measured values and the run buttons, in the window's family (no other stands in).
QFont windowFamily(qreal pointSize, bool bold = false)
{
    return makeFont(QString::fromUtf8(text::kWindowFontFamily), pointSize, bold);
}

// The send and receive boxes and the value boxes lay out a new text with every exchange: glyph by
// glyph, without the shaping such text has no need of (the same pixels, in a fraction of the time).
void layOutWithoutShaping(QWidget *box)
{
    // Starting from a copy of the box's present font keeps its family and size; a fresh QFont
    // would not carry those a Value box was just given.
    QFont font = box->font();
    // This replaces the font's whole style strategy rather than adding a flag to it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    box->setFont(font);
}

} // namespace

// The span views the static table without copying it, so it stays valid for as long as the program
// runs.
std::span<const ControlPlace> mainWindowLayout()
{
    return kLayout;
}

// Searches the rows from the top and returns a reference into the static table, which the caller
// may keep. The names are compared by their characters, not by address, and the first match wins,
// so each name must stand in the table once.
const ControlPlace &placeOf(std::string_view name)
{
    const auto *row = std::find_if(kLayout.begin(), kLayout.end(),
                                   [name](const ControlPlace &place) { return name == place.name; });
    // A precondition on the caller: the check exists only in builds with Qt's assertions enabled,
    // and end() has no row to return.
    Q_ASSERT(row != kLayout.end());
    return *row;
}

QFont windowFont()
{
    QFont font;
    // Qt tries the families in this order. SimSun is the English name of 宋体, for systems that list
    // the font under that name.
    font.setFamilies(
        {QString::fromUtf8(text::kWindowFontFamily), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    // 9 pt is 12 pixels at 96 dpi.
    font.setPointSize(9);
    return font;
}

void applyTypeface(QWidget *control, Typeface typeface)
{
    // There is no default case, so a compiler can warn when a new Typeface has no branch here.
    switch (typeface) {
    // Setting no font at all leaves the control following the window's font, later changes
    // included.
    case Typeface::Window: break;
    case Typeface::Hex: layOutWithoutShaping(control); break;
    case Typeface::Value:
        // The family and size must come first: setFont with a new font afterwards would discard
        // the no-shaping strategy. At 96 dpi 36 pt is 48 pixels, which fits the 780 / 15 = 52
        // pixels of a value box's height.
        control->setFont(windowFamily(36));
        layOutWithoutShaping(control);
        break;
    case Typeface::Unit: control->setFont(makeFont(QStringLiteral("Perpetua Titling MT"), 18)); break;
    case Typeface::UnitArial: control->setFont(makeFont(QStringLiteral("Arial"), 18)); break;
    case Typeface::Run: control->setFont(windowFamily(14.25, true)); break;
    }
}

} // namespace co2
