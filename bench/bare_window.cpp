// The yardsticks for start-up time and memory: an empty Qt Widgets window of the tool's size,
// shown the way the tool shows its own; with --label it also carries one label in Chinese, so the
// font that every text of the tool needs is loaded as well.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(834, 653);
    if (app.arguments().contains(QStringLiteral("--label")))
        (new QLabel(QStringLiteral("红外二氧化碳传感器工具软件"), &window))->move(20, 20);
    window.show();
    return app.exec();
}
