// A hardware file that reaches for a widget by its bare header.
#include <QString>
#include <QWidget>
