#pragma once
#include <QString>

namespace tarvelo {

// IF, ELSEIF, ELSE, ENDIF, SELECT, CASE, ENDSELECT, DO, LOOP, WHILE, WEND,
// FOR, NEXT, EXIT, GOTO, GOSUB, RETURN and CONTINUE.
void control_flow_statement(const QString& keyword, const QString& rest);
// ON n GOTO / GOSUB (ON ERROR is the run's).
void on_goto_command(const QString& rest);

void reset_control_flow();

}  // namespace tarvelo
