#pragma once
   #  include "QSerialPort"
#include <Qsci/qsciscintilla.h>
