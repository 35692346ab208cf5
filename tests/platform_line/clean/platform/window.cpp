// platform/ is where the widgets live.
#include <QWidget>
#include <QtSerialPort/QSerialPort>
