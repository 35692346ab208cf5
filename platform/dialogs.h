#pragma once
#include <deque>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/fonts.h"

namespace tarvelo {

// Message boxes go through one service so tests (and the headless runner)
// can answer them without a modal window. The kind gives the buttons (OK
// for the first three) and the usual icon; a question may show another one.
enum MessageBoxKind { box_information = 0, box_warning, box_error, box_yes_no, box_yes_no_cancel };
enum MessageBoxIcon { icon_information = 0, icon_warning, icon_error, icon_question };
enum MessageBoxAnswer { answer_ok = 1, answer_yes, answer_no, answer_cancel };

struct ShownBox {
  int kind = 0;
  int icon = 0;
  QString title;
  QString text;
};

// Every box asked for, in order (tests read them back).
extern std::vector<ShownBox> shown_boxes;
// While set, no window opens: answers come from scripted_answers, and an
// empty queue answers OK / Yes.
extern int scripted_boxes;
extern std::deque<int> scripted_answers;

// A source of scripted answers asked as each box or requester opens, before
// the queues (tools/tarvelo-run reads its --answers lines this way, one
// line per box or requester as it comes). A box source gives an answer, or
// 0 to leave the box to the queue and the default.
using ScriptedBoxSource = int (*)(const ShownBox& box);
extern ScriptedBoxSource scripted_box_source;

// The desktop layer installs the function that shows a real box.
using BoxPresenter = int (*)(int kind, int icon, const QString& title, const QString& text);
extern BoxPresenter message_box_presenter;

// The box with the usual icon of its kind, or with the icon given.
int show_message_box(int kind, const QString& title, const QString& text);
int show_message_box(int kind, const QString& title, const QString& text, int icon);
int usual_box_icon(int kind);
// "Tarvelo", or "Tarvelo - " + topic.
QString box_title(const QString& topic);

// Requesters: file open, save, several files, folder, font, colour and a
// line of input. Each is recorded in shown_requesters; while scripted_boxes
// is set the answer is the next text of scripted_requester_answers, where a
// null QString (or an empty queue) means Cancel.
enum RequesterKind {
  requester_open_file = 1,
  requester_save_file,
  requester_open_files,
  requester_folder,
  requester_font,
  requester_colour,
  requester_input,
};

struct ShownRequester {
  int kind = 0;
  QString title;
  QString start;    // starting path, current font or colour, default input
  QString pattern;  // "Description|*.ext|..." for file requesters; the prompt for input
};

extern std::vector<ShownRequester> shown_requesters;
extern std::deque<QString> scripted_requester_answers;
// A requester's scripted source, asked first as the box source is: 1 with
// the answer chosen, 0 cancelled, -1 to leave it to the queue.
using ScriptedRequesterSource = int (*)(const ShownRequester& request, QString& answer);
extern ScriptedRequesterSource scripted_requester_source;

// Gives false on Cancel; answer is the chosen path (files: one per LF), the
// font as "name,size,bold,italic", the colour as a decimal RGB number, or
// the input text.
using RequesterPresenter = bool (*)(const ShownRequester& request, QString& answer);
extern RequesterPresenter requester_presenter;

// Each gives the empty text (or false) when cancelled.
QString request_open_file(const QString& title, const QString& start, const QString& pattern);
QString request_save_file(const QString& title, const QString& start, const QString& pattern);
QStringList request_open_files(const QString& title, const QString& start, const QString& pattern);
QString request_folder(const QString& title, const QString& start);
bool request_font(const QString& title, FontSpec& font);
bool request_colour(const QString& title, int& rgb);
bool request_input(const QString& title, const QString& prompt, const QString& default_text, QString& answer);

// "Description|*.ext|Description|*.ext" as a Qt file-dialog filter.
QString file_pattern_to_filter(const QString& pattern);
QString font_to_text(const FontSpec& font);
bool font_from_text(const QString& text, FontSpec& font);

void reset_dialogs();

}  // namespace tarvelo
