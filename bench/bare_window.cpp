// The yardstick for start-up time and memory: an empty Qt Widgets window of the tool's size,
// shown the way the tool shows its own.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(834, 653);
    window.show();
    return app.exec();
}
