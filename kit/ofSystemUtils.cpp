#include "ofSystemUtils.h"

#include <gtk/gtk.h>

#include "ofAppRunner.h"
#include "ofLog.h"

namespace {

// GTK starts with the first dialog, so a run that opens none keeps the
// start-up and memory of the bare window. GTK opens an X connection of its
// own: GLFW's events wait on GLFW's connection until the next poll.
bool startGtk() {
    static const bool started = [] {
        gtk_disable_setlocale();  // the program's locale stays as it started
        return gtk_init_check(nullptr, nullptr) == TRUE;
    }();
    if (!started) ofLogError("ofSystemUtils", "couldn't start GTK for the dialog");
    return started;
}

// Lets GTK finish what waits (a closed dialog's unmapping, say) without blocking.
void settleGtk() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

GtkWidget* newTextBoxDialog(const std::string& question, const std::string& text, GtkWidget** field) {
    // "%s": the question is text, never a format.
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", question.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), question.c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

    *field = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(*field), text.c_str());
    gtk_widget_set_size_request(*field, 300, 40);
    gtk_entry_set_activates_default(GTK_ENTRY(*field), TRUE);
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    gtk_container_add(GTK_CONTAINER(area), *field);
    return dialog;
}

}  // namespace

std::string ofSystemTextBoxDialog(std::string question, std::string text) {
    if (!startGtk()) return text;
    GtkWidget* field = nullptr;
    GtkWidget* dialog = newTextBoxDialog(question, text, &field);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(field);

    // The dialog takes the focus: what is held in our window counts as released.
    ofAppBaseWindow* window = ofGetCurrentWindow();
    if (window) {
        window->releaseHeldButtons();
        window->releaseHeldKeys();
    }

    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    std::string result = response == GTK_RESPONSE_OK ? std::string(gtk_entry_get_text(GTK_ENTRY(field))) : text;
    gtk_widget_destroy(dialog);
    settleGtk();

    if (window) window->raiseAndFocus();
    return result;
}
