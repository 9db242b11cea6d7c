// The yardstick for the start-up of the tool's window: the same controls, captions and fonts,
// from the same layout table as frmMain and with the tool's own font setup, but every one a stock
// Qt widget, and no handlers, serial port or settings behind them.

#include "app/window/frm_main.h"
#include "app/window/main_layout.h"
#include "platform/bundled_fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace co2;

namespace {

QWidget *stockControl(const ControlPlace &at, QWidget *parent)
{
    const QString caption = QString::fromUtf8(at.caption);
    switch (at.kind) {
    case ControlKind::Frame: return new QGroupBox(caption, parent);
    case ControlKind::Panel: return new QWidget(parent);
    case ControlKind::Label:
    case ControlKind::Hint:
    case ControlKind::Lamp:
    case ControlKind::Counter: return new QLabel(caption, parent);
    case ControlKind::TextBox: return new QLineEdit(caption, parent);
    case ControlKind::CentredBox: {
        auto *box = new QLineEdit(caption, parent);
        box->setAlignment(Qt::AlignCenter);
        return box;
    }
    case ControlKind::PickList: {
        auto *list = new QComboBox(parent);
        list->setEditable(true);
        list->setEditText(caption);
        return list;
    }
    case ControlKind::Button: return new QPushButton(caption, parent);
    case ControlKind::ReceiveBox: {
        auto *box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return box;
    }
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    useBundledFonts(runningProgramDir());
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(kWindowCaption);
    window.setFixedSize(twips(12510), twips(9795));
    window.setFont(windowFont());
    for (const ControlPlace &at : mainWindowLayout()) {
        QWidget *parent = *at.parent ? window.findChild<QWidget *>(QLatin1String(at.parent)) : &window;
        QWidget *control = stockControl(at, parent);
        control->setObjectName(QLatin1String(at.name));
        control->setGeometry(twips(at.left), twips(at.top), twips(at.width), twips(at.height));
        applyTypeface(control, at.typeface);
        if (at.hidden)
            control->hide();
    }
    window.show();
    return app.exec();
}
