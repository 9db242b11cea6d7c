#pragma once
// The layout the sensor set-up windows (地址分配…, 配置快照…) share: their fields in a form, a
// status of up to three wrapped lines, the result table taking the room there is, and a row of
// buttons.

class QDialog;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace co2 {

// A file's name with the button that picks it.
QHBoxLayout *fileRow(QLineEdit *field, QPushButton *button);

void layOutTableTool(QDialog &window, QLayout *form, QLabel *status, QTableWidget *table, QLayout *buttons,
                     int widthInEm);

} // namespace co2
