// Linked into every program of the sanitizer build only. LeakSanitizer finds
// what is still pointed to by scanning the memory of the libraries loaded at
// exit; the GL driver that glfwTerminate unloads takes its globals with it,
// and the few blocks they held are then reported as leaks of ours. In this
// build no library is unloaded: dlclose does nothing and reports success.

extern "C" int dlclose(void*) { return 0; }
