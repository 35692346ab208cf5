// Qt Core and Gui are fine anywhere, including Gui's own qaction.h.
#include <QImage>
#include <QPainter>
#include <QString>
#include <qaction.h>
// #include <QWidget> in a comment is not an include:
// a line that only mentions QtWidgets/QWidget is not one either.
