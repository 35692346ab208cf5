#pragma once
#include <QString>

namespace tarvelo {

// The Web Browser window until it is built: the WiFi Sim window's
// "Web Browser..." button shows it, its Go and a replayed GET line ask it
// for a page; until then there is nothing to show or ask.
void show_web_browser_window(int shown);
void browser_get(const QString& address);

}  // namespace tarvelo
