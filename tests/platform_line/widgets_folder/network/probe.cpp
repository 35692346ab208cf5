// The folder form compiles anywhere (the base Qt include folder reaches
// every target), so the check must catch it.
#include <QtWidgets/QWidget>
