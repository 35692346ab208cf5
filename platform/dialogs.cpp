// The message box service: records every box, answers scripted ones, and
// hands the rest to the desktop layer's presenter.

#include "platform/dialogs.h"

namespace tarvelo {

std::vector<ShownBox> shown_boxes;
int scripted_boxes = 0;
std::deque<int> scripted_answers;
BoxPresenter message_box_presenter = nullptr;

static int default_answer(int kind) {
  return kind == box_yes_no || kind == box_yes_no_cancel ? answer_yes : answer_ok;
}

int show_message_box(int kind, const QString& title, const QString& text) {
  shown_boxes.push_back({kind, title, text});
  if (scripted_boxes || !message_box_presenter) {
    if (scripted_answers.empty()) return default_answer(kind);
    int answer = scripted_answers.front();
    scripted_answers.pop_front();
    return answer;
  }
  return message_box_presenter(kind, title, text);
}

QString box_title(const QString& topic) {
  return topic.isEmpty() ? QStringLiteral("Tarvelo") : QStringLiteral("Tarvelo - ") + topic;
}

void reset_dialogs() {
  shown_boxes.clear();
  scripted_answers.clear();
  scripted_boxes = 0;
}

}  // namespace tarvelo
