#pragma once
#include <deque>
#include <vector>
#include <QString>

namespace tarvelo {

// Message boxes go through one service so tests (and the headless runner)
// can answer them without a modal window.
enum MessageBoxKind { box_information = 0, box_warning, box_error, box_yes_no, box_yes_no_cancel };
enum MessageBoxAnswer { answer_ok = 1, answer_yes, answer_no, answer_cancel };

struct ShownBox {
  int kind = 0;
  QString title;
  QString text;
};

// Every box asked for, in order (tests read them back).
extern std::vector<ShownBox> shown_boxes;
// While set, no window opens: answers come from scripted_answers, and an
// empty queue answers OK / Yes.
extern int scripted_boxes;
extern std::deque<int> scripted_answers;

// The desktop layer installs the function that shows a real box.
using BoxPresenter = int (*)(int kind, const QString& title, const QString& text);
extern BoxPresenter message_box_presenter;

int show_message_box(int kind, const QString& title, const QString& text);
// "Tarvelo", or "Tarvelo - " + topic.
QString box_title(const QString& topic);

void reset_dialogs();

}  // namespace tarvelo
