// The message box and requester service: records every box and requester,
// answers scripted ones, and hands the rest to the desktop layer's
// presenters, so no test ever waits on a modal window.

#include "platform/dialogs.h"

namespace tarvelo {

std::vector<ShownBox> shown_boxes;
int scripted_boxes = 0;
std::deque<int> scripted_answers;
// While null, boxes take the scripted path even with scripted_boxes at 0, so a program without the
// desktop layer opens no window.
BoxPresenter message_box_presenter = nullptr;
std::vector<ShownRequester> shown_requesters;
std::deque<QString> scripted_requester_answers;
RequesterPresenter requester_presenter = nullptr;
ScriptedBoxSource scripted_box_source = nullptr;
ScriptedRequesterSource scripted_requester_source = nullptr;

// The answer when nothing is scripted. Question boxes have no OK button, so they get Yes.
static int default_answer(int kind) {
  return kind == box_yes_no || kind == box_yes_no_cancel ? answer_yes : answer_ok;
}

int usual_box_icon(int kind) {
  switch (kind) {
    case box_warning: return icon_warning;
    case box_error: return icon_error;
    case box_yes_no:
    case box_yes_no_cancel: return icon_question;
    default: return icon_information;
  }
}

int show_message_box(int kind, const QString& title, const QString& text) {
  return show_message_box(kind, title, text, usual_box_icon(kind));
}

// The box is recorded before it is answered, on both paths. A scripted answer comes from the
// source, then the queue, then the default. With answer_no alone in the queue, a first yes/no box
// gives answer_no and a second one answer_yes.
int show_message_box(int kind, const QString& title, const QString& text, int icon) {
  const ShownBox box{kind, icon, title, text};
  shown_boxes.push_back(box);
  if (scripted_boxes || !message_box_presenter) {
    if (scripted_box_source)
      if (int answer = scripted_box_source(box)) return answer;
    if (scripted_answers.empty()) return default_answer(kind);
    int answer = scripted_answers.front();
    scripted_answers.pop_front();
    return answer;
  }
  return message_box_presenter(kind, icon, title, text);
}

QString box_title(const QString& topic) {
  return topic.isEmpty() ? QStringLiteral("Tarvelo") : QStringLiteral("Tarvelo - ") + topic;
}

// The common path of all requesters. True means confirmed, with the text in answer. The caller's
// answer is cleared first, so no old text survives a Cancel on the scripted path.
static bool ask_requester(int kind, const QString& title, const QString& start, const QString& pattern,
                          QString& answer) {
  ShownRequester request{kind, title, start, pattern};
  shown_requesters.push_back(request);
  answer.clear();
  if (scripted_boxes || !requester_presenter) {
    if (scripted_requester_source) {
      int chosen = scripted_requester_source(request, answer);
      if (chosen >= 0) {
        // Drops whatever the source wrote before it reported a Cancel.
        if (chosen == 0) answer.clear();
        return chosen == 1;
      }
      // The source passed, so any text it left must not mix with the queue's.
      answer.clear();
    }
    if (scripted_requester_answers.empty()) return false;
    QString next = scripted_requester_answers.front();
    scripted_requester_answers.pop_front();
    // A null text is a Cancel, but an empty one that is not null confirms with empty text. Either
    // way it has been taken off the queue.
    if (next.isNull()) return false;
    answer = next;
    return true;
  }
  return requester_presenter(request, answer);
}

QString request_open_file(const QString& title, const QString& start, const QString& pattern) {
  QString answer;
  return ask_requester(requester_open_file, title, start, pattern, answer) ? answer : QString();
}

QString request_save_file(const QString& title, const QString& start, const QString& pattern) {
  QString answer;
  return ask_requester(requester_save_file, title, start, pattern, answer) ? answer : QString();
}

// Splits the answer at each LF and skips empty parts, so a trailing LF adds no empty path.
QStringList request_open_files(const QString& title, const QString& start, const QString& pattern) {
  QString answer;
  if (!ask_requester(requester_open_files, title, start, pattern, answer)) return {};
  return answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString request_folder(const QString& title, const QString& start) {
  QString answer;
  return ask_requester(requester_folder, title, start, QString(), answer) ? answer : QString();
}

// A bold, upright font "Courier" of size 10 becomes "Courier,10,1,0", the form font_from_text
// reads.
QString font_to_text(const FontSpec& font) {
  return font.name + QLatin1Char(',') + QString::number(font.size) + QLatin1Char(',') +
         QString::number(font.bold ? 1 : 0) + QLatin1Char(',') + QString::number(font.italic ? 1 : 0);
}

// Needs exactly four parts, so a name with a comma in it is refused. All checks come before the
// first assignment: on false the font is unchanged. Just "1" turns bold or italic on, and the size
// passes through valid_font_size.
bool font_from_text(const QString& text, FontSpec& font) {
  QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4 || parts[0].trimmed().isEmpty()) return false;
  bool size_ok = false;
  int size = parts[1].trimmed().toInt(&size_ok);
  if (!size_ok) return false;
  font.name = parts[0].trimmed();
  font.size = valid_font_size(size);
  font.bold = parts[2].trimmed() == QLatin1String("1");
  font.italic = parts[3].trimmed() == QLatin1String("1");
  return true;
}

// False on Cancel and also when the answer does not parse; the font keeps its value in both cases.
bool request_font(const QString& title, FontSpec& font) {
  QString answer;
  if (!ask_requester(requester_font, title, font_to_text(font), QString(), answer)) return false;
  return font_from_text(answer, font);
}

// Reads a decimal number from 0 to 16777215 (0xFFFFFF). "16711680" is accepted as 0xFF0000, while
// "#FF0000" fails. rgb changes only on success.
bool request_colour(const QString& title, int& rgb) {
  QString answer;
  if (!ask_requester(requester_colour, title, QString::number(rgb), QString(), answer)) return false;
  bool ok = false;
  int value = answer.trimmed().toInt(&ok);
  if (!ok || value < 0 || value > 0xFFFFFF) return false;
  rgb = value;
  return true;
}

// The prompt travels in the request's pattern field. answer is overwritten even on Cancel, so a
// default belongs in default_text.
bool request_input(const QString& title, const QString& prompt, const QString& default_text, QString& answer) {
  return ask_requester(requester_input, title, default_text, prompt, answer);
}

// "Text|*.txt;*.md" becomes "Text (*.txt *.md)". Parts are taken in pairs, and a last one without
// a partner is dropped.
QString file_pattern_to_filter(const QString& pattern) {
  QStringList parts = pattern.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    // The description usually shows its patterns already; add them when not.
    if (!description.contains(QLatin1Char('('))) description += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    // Qt wants spaces between patterns and ";;" between filters, so single semicolons are replaced
    // before the join adds the double ones.
    filters << description.replace(QLatin1Char(';'), QLatin1Char(' '));
  }
  return filters.join(QStringLiteral(";;"));
}

// Clears the records and all scripting but leaves both presenters installed, so real boxes can
// open again afterwards.
void reset_dialogs() {
  shown_boxes.clear();
  shown_requesters.clear();
  scripted_requester_answers.clear();
  scripted_answers.clear();
  scripted_boxes = 0;
  scripted_box_source = nullptr;
  scripted_requester_source = nullptr;
}

}  // namespace tarvelo
