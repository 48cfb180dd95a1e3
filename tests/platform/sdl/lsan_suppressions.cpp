// SDL's video part opens the D-Bus library, which keeps a buffer for the life of the process
// (freed only by dbus_shutdown, which SDL leaves to the program): not a leak of ours. Read by
// the leak checker of a sanitizer build; nothing otherwise.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
