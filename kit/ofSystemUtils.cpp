#include "ofSystemUtils.h"

#include <dlfcn.h>

// GTK's declarations only: the library itself is loaded with the first
// dialog, so a run that opens none keeps the start-up and memory of the bare
// window. Casts between widget types are then plain casts.
#define G_DISABLE_CAST_CHECKS
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "ofAppRunner.h"
#include "ofLog.h"

namespace {

#define OF_GTK_FUNCTIONS(F)                                                                                   \
    F(gtk_disable_setlocale)                                                                                  \
    F(gtk_init_check) F(gtk_events_pending) F(gtk_main_iteration_do) F(gtk_message_dialog_new)                \
    F(gtk_message_dialog_get_message_area) F(gtk_window_set_title) F(gtk_window_set_position)                  \
    F(gtk_window_set_keep_above) F(gtk_dialog_add_button) F(gtk_dialog_set_default_response) F(gtk_dialog_run) \
    F(gtk_entry_new) F(gtk_entry_set_text) F(gtk_entry_get_text) F(gtk_entry_set_activates_default)           \
    F(gtk_widget_set_size_request) F(gtk_container_add) F(gtk_widget_show_all) F(gtk_widget_grab_focus)       \
    F(gtk_widget_destroy) F(gtk_widget_realize) F(gtk_widget_get_window) F(gdk_x11_window_get_xid)             \
    F(gtk_window_present_with_time) F(gdk_x11_get_server_time) F(g_signal_connect_data) F(gtk_clipboard_get)   \
    F(gtk_clipboard_store) F(gtk_clipboard_clear) F(gdk_display_sync) F(gtk_widget_get_display)                 \
    F(gdk_event_new) F(gdk_event_free) F(gdk_event_set_device) F(gtk_main_do_event) F(g_object_ref)            \
    F(gdk_keymap_get_for_display) F(gdk_keymap_translate_keyboard_state) F(gdk_keymap_add_virtual_modifiers)   \
    F(gdk_x11_keymap_get_group_for_state) F(gdk_x11_keymap_key_is_modifier) F(gdk_display_get_default_seat)    \
    F(gdk_seat_get_keyboard) F(gdk_window_add_filter) F(gdk_window_remove_filter)

struct Gtk {
#define OF_GTK_POINTER(name) decltype(&::name) name = nullptr;
    OF_GTK_FUNCTIONS(OF_GTK_POINTER)
#undef OF_GTK_POINTER
};

// GTK, loaded and started once; nullptr (logged each time) when it cannot
// be. It opens an X connection of its own: GLFW's events wait on GLFW's
// connection meanwhile and are dispatched at the next poll.
const Gtk* gtk() {
    static const Gtk* loaded = []() -> const Gtk* {
        void* lib = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static Gtk g;
#define OF_GTK_RESOLVE(name)                                                \
    g.name = reinterpret_cast<decltype(g.name)>(dlsym(lib, #name)); \
    if (!g.name) return nullptr;
        OF_GTK_FUNCTIONS(OF_GTK_RESOLVE)
#undef OF_GTK_RESOLVE
        g.gtk_disable_setlocale();  // the program's locale stays as it started
        return g.gtk_init_check(nullptr, nullptr) ? &g : nullptr;
    }();
    if (!loaded) ofLogError("ofSystemUtils", "couldn't start GTK 3 for the dialog");
    return loaded;
}

GtkWidget* newTextBoxDialog(const Gtk& g, const std::string& question, const std::string& text, GtkWidget** field) {
    // "%s": the question is text, never a format.
    GtkWidget* dialog =
        g.gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", question.c_str());
    g.gtk_window_set_title(GTK_WINDOW(dialog), question.c_str());
    g.gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    g.gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    // GTK's order, as an alert's: "Cancel", then "OK" at the right.
    g.gtk_dialog_add_button(GTK_DIALOG(dialog), "Cancel", GTK_RESPONSE_CANCEL);
    g.gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    g.gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

    *field = g.gtk_entry_new();
    g.gtk_entry_set_text(GTK_ENTRY(*field), text.c_str());
    g.gtk_widget_set_size_request(*field, 300, 40);
    g.gtk_entry_set_activates_default(GTK_ENTRY(*field), TRUE);  // Return chooses OK
    g.gtk_container_add(GTK_CONTAINER(g.gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))), *field);
    return dialog;
}

// Once on screen the dialog takes the keyboard focus itself: with no window
// manager nobody else would give it. The request carries the server's time:
// GTK's own choice, the last input it saw, is older than our window's focus
// after an earlier dialog, and the server would ignore it.
gboolean onMapped(GtkWidget* dialog, GdkEvent*, gpointer data) {
    const Gtk& g = *static_cast<const Gtk*>(data);
    g.gtk_window_present_with_time(GTK_WINDOW(dialog), g.gdk_x11_get_server_time(g.gtk_widget_get_window(dialog)));
    return FALSE;
}

// A key typed to our window, handed to the dialog as X would have given it.
void typeInto(const Gtk& g, GtkWidget* dialog, const ofTypedKey& key) {
    GdkWindow* window = g.gtk_widget_get_window(dialog);
    GdkDisplay* display = g.gtk_widget_get_display(dialog);
    GdkKeymap* keymap = g.gdk_keymap_get_for_display(display);
    GdkEvent* e = g.gdk_event_new(key.pressed ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    // The event's own reference, freed with it (parenthesised: glib has a macro by that name).
    e->key.window = static_cast<GdkWindow*>((g.g_object_ref)(window));
    e->key.time = guint32(key.time);
    e->key.hardware_keycode = guint16(key.keycode);
    e->key.group = guint8(g.gdk_x11_keymap_get_group_for_state(keymap, key.state));
    GdkModifierType consumed = GdkModifierType(0);
    e->key.keyval = GDK_KEY_VoidSymbol;
    g.gdk_keymap_translate_keyboard_state(keymap, key.keycode, GdkModifierType(key.state), e->key.group,
                                          &e->key.keyval, nullptr, nullptr, &consumed);
    GdkModifierType virtualState = GdkModifierType(key.state & ~consumed);
    g.gdk_keymap_add_virtual_modifiers(keymap, &virtualState);
    e->key.state = key.state | virtualState;
    e->key.is_modifier = g.gdk_x11_keymap_key_is_modifier(keymap, key.keycode);
    g.gdk_event_set_device(e, g.gdk_seat_get_keyboard(g.gdk_display_get_default_seat(display)));
    g.gtk_main_do_event(e);
    g.gdk_event_free(e);
}

// The dialog has the keyboard: what was typed to our window since "a" is
// the dialog's, before anything typed to it since.
gboolean onFocusIn(GtkWidget* dialog, GdkEvent*, gpointer data) {
    ofAppBaseWindow* window = ofGetCurrentWindow();
    if (!window) return FALSE;
    for (const ofTypedKey& key : window->takeTypeAhead()) typeInto(*static_cast<const Gtk*>(data), dialog, key);
    return FALSE;
}

void serveWhatIsPending(const Gtk& g) {
    while (g.gtk_events_pending()) g.gtk_main_iteration_do(FALSE);
}

// GTK leaves a request for a selection it has given up unanswered, and its
// requestor would wait: while the selections go, every request is refused
// here, as the server itself refuses one for a selection nobody owns.
GdkFilterReturn refuseSelectionRequests(GdkXEvent* xevent, GdkEvent*, gpointer) {
    const XEvent* e = static_cast<const XEvent*>(xevent);
    if (e->type != SelectionRequest) return GDK_FILTER_CONTINUE;
    const XSelectionRequestEvent& request = e->xselectionrequest;
    XEvent refusal{};
    refusal.xselection.type = SelectionNotify;
    refusal.xselection.display = request.display;
    refusal.xselection.requestor = request.requestor;
    refusal.xselection.selection = request.selection;
    refusal.xselection.target = request.target;
    refusal.xselection.property = None;
    refusal.xselection.time = request.time;
    XSendEvent(request.display, request.requestor, False, NoEventMask, &refusal);
    return GDK_FILTER_REMOVE;
}

// What was copied from the field stays with a clipboard manager, if one
// runs; GTK gives the selections up while it still serves its connection,
// since nobody does once the dialog has closed and another program's paste
// would stall. The server has taken the release when this returns, and
// every request it sent before is answered.
void releaseSelections(const Gtk& g, GtkWidget* dialog) {
    serveWhatIsPending(g);
    GtkClipboard* clipboards[] = {g.gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                                  g.gtk_clipboard_get(GDK_SELECTION_PRIMARY)};
    for (GtkClipboard* clipboard : clipboards) g.gtk_clipboard_store(clipboard);
    g.gdk_window_add_filter(nullptr, refuseSelectionRequests, nullptr);
    for (GtkClipboard* clipboard : clipboards) g.gtk_clipboard_clear(clipboard);
    g.gdk_display_sync(g.gtk_widget_get_display(dialog));
    serveWhatIsPending(g);
    g.gdk_window_remove_filter(nullptr, refuseSelectionRequests, nullptr);
}

}  // namespace

std::string ofSystemTextBoxDialog(std::string question, std::string text) {
    const Gtk* g = gtk();
    if (!g) return text;
    GtkWidget* field = nullptr;
    GtkWidget* dialog = newTextBoxDialog(*g, question, text, &field);
    g->gtk_widget_realize(dialog);
    g->gdk_display_sync(g->gtk_widget_get_display(dialog));  // its window exists for our connection too
    g->g_signal_connect_data(dialog, "map-event", G_CALLBACK(onMapped), const_cast<Gtk*>(g), nullptr, GConnectFlags(0));
    // After GTK's own handler, once the field has the focus within the dialog.
    g->g_signal_connect_data(dialog, "focus-in-event", G_CALLBACK(onFocusIn), const_cast<Gtk*>(g), nullptr,
                             G_CONNECT_AFTER);

    // The dialog takes the focus: what is held in our window counts as
    // released, and our window hears nothing until the answer; what is
    // typed to it before the dialog has the keyboard is the dialog's.
    ofAppBaseWindow* window = ofGetCurrentWindow();
    if (window) window->beginModal(g->gdk_x11_window_get_xid(g->gtk_widget_get_window(dialog)));
    g->gtk_widget_show_all(dialog);
    g->gtk_widget_grab_focus(field);

    // Escape, the close button and any other end answer as Cancel does.
    const bool ok = g->gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    std::string result = ok ? std::string(g->gtk_entry_get_text(GTK_ENTRY(field))) : text;
    releaseSelections(*g, dialog);
    g->gtk_widget_destroy(dialog);
    serveWhatIsPending(*g);  // let the dialog's window go

    if (window) window->endModal();
    return result;
}
