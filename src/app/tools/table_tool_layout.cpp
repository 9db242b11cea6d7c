#include "app/tools/table_tool_layout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace co2 {

QHBoxLayout *fileRow(QLineEdit *field, QPushButton *button)
{
    auto *row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

void layOutTableTool(QDialog &window, QLayout *form, QLabel *status, QTableWidget *table, QLayout *buttons,
                     int widthInEm)
{
    auto *layout = new QVBoxLayout(&window);
    layout->addLayout(form);
    layout->addWidget(status);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);
    const QFontMetrics metrics = window.fontMetrics();
    window.setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('M')) * widthInEm);
    table->setMinimumHeight((metrics.height() * 3 / 2) * 6); // a few rows; it takes what room there is
    // Room for a reason and the next step, wrapped: a label's wrapped height does not grow the window.
    status->setMinimumHeight(metrics.lineSpacing() * 3);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace co2
