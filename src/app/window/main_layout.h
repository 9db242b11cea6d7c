#pragma once
// The main window's layout as one table: every control frmMain places, in the order it makes them
// (the order of the Tab key; each later one lies over those before it), with its parent, its
// place in twips, its caption and its typeface. frmMain is built from it; so can be anything that
// needs the window's controls without its behaviour.

#include <QFont>

#include <span>
#include <string_view>

class QWidget;

namespace co2 {

// What a row makes; frmMain makes its own kind of each (a counter, a stacked lamp, ...).
enum class ControlKind { Frame, Panel, Label, Hint, TextBox, CentredBox, PickList, Button, Lamp, Counter, ReceiveBox };

// The fonts beside the window's own, which every control not named here inherits.
enum class Typeface {
    Window,
    Hex, // the send and receive boxes: laid out without shaping
    Value, // the measured values, 36 pt, without shaping
    Unit, // the units beside them
    UnitArial, // ppm
    Run, // the run buttons, 14.25 pt bold
};

struct ControlPlace {
    const char *name;
    const char *parent; // "" for the window itself
    ControlKind kind;
    int left, top, width, height;
    const char *caption = "";
    Typeface typeface = Typeface::Window;
    bool hidden = false;
};

std::span<const ControlPlace> mainWindowLayout();
// The row of that control; every name frmMain places has one.
const ControlPlace &placeOf(std::string_view name);

// The window's font: 宋体 9 pt; where it is missing, a CJK font of like width.
QFont windowFont();
// Gives the control its typeface, on top of what it inherits from the window.
void applyTypeface(QWidget *control, Typeface typeface);

} // namespace co2
