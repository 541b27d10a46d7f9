// Helper of the GUI tests, loaded into tessrin with LD_PRELOAD: makes
// Allegro's install_keyboard, install_mouse and install_timer fail, as they
// do where a system lacks the device, for the parts that
// TESSRIN_TEST_FAIL_INSTALL names ("keyboard mouse", ...). Only the
// program's own calls fail: Allegro installs the timer for itself too, and
// those calls reach Allegro unchanged. Every other call is Allegro's own.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

using InstallFunction = int (*)();

bool told_to_fail(const char* part) {
    const char* parts = std::getenv("TESSRIN_TEST_FAIL_INSTALL");
    if (!parts) return false;
    const size_t n = std::strlen(part);
    for (const char* p = std::strstr(parts, part); p; p = std::strstr(p + 1, part)) {
        const bool starts = p == parts || p[-1] == ' ' || p[-1] == ',';
        const bool ends = p[n] == '\0' || p[n] == ' ' || p[n] == ',';
        if (starts && ends) return true;
    }
    return false;
}

// Whether the call comes from inside Allegro, the library that holds real.
bool called_by_allegro(void* caller, void* real) {
    Dl_info from, allegro;
    return dladdr(caller, &from) && dladdr(real, &allegro) && from.dli_fbase == allegro.dli_fbase;
}

int install(const char* name, const char* part, void* caller) {
    void* real = dlsym(RTLD_NEXT, name);
    if (!real) return -1;
    if (told_to_fail(part) && !called_by_allegro(caller, real)) return -1;
    return reinterpret_cast<InstallFunction>(real)();
}

}  // namespace

extern "C" {
int install_keyboard() { return install("install_keyboard", "keyboard", __builtin_return_address(0)); }
int install_mouse() { return install("install_mouse", "mouse", __builtin_return_address(0)); }
int install_timer() { return install("install_timer", "timer", __builtin_return_address(0)); }
}
