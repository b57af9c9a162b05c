// The message box: a modal GTK 2 dialog when the build has GTK and a display
// opens, else a line on standard error, so a batch run never waits for want
// of a screen.
#include <cstdio>

#include "platform/platform.h"
#include "platform/text_encoding.h"

#if defined(SCRIVEL_HAVE_GTK)
#include <gtk/gtk.h>
#endif

namespace scrivel::platform {

namespace {

void WriteToStandardError(const std::string& title, const std::string& text) {
  const std::string line = title + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

#if defined(SCRIVEL_HAVE_GTK)
// GTK may be initialised once per process only; a failed attempt (no
// display) is not repeated either.
bool GtkReady() {
  static const bool ready = [] {
    // GTK would otherwise switch the whole process to the user's locale.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return ready;
}

std::string ToUtf8(const std::string& text) {
  gsize written = 0;
  GError* error = nullptr;
  gchar* converted = g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8",
                               "ISO-8859-15", nullptr, &written, &error);
  if (converted == nullptr) {
    if (error != nullptr) g_error_free(error);
    return Latin9ToUtf8(text);
  }
  std::string out(converted, written);
  g_free(converted);
  return out;
}
#endif

}  // namespace

void ShowMessage(const std::string& title, const std::string& text) {
#if defined(SCRIVEL_HAVE_GTK)
  if (GtkReady()) {
    const std::string utf8Title = ToUtf8(title);
    const std::string utf8Text = ToUtf8(text);
    // The text goes through "%s": it is never read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_OK, "%s", utf8Text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), utf8Title.c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // Without a main loop the window stays on screen until its events are handled.
    while (gtk_events_pending()) gtk_main_iteration();
    return;
  }
#endif
  WriteToStandardError(title, text);
}

}  // namespace scrivel::platform
