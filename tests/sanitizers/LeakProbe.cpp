// Loses one block that libX11 allocates and one of its own (48 bytes). Run under LeakSanitizer
// with lsan.supp, only its own may be reported.
#include <X11/Xutil.h>
#include <cstdlib>

namespace
{
void* volatile kept = nullptr;
}

int main()
{
    char text[] = "tarvok";
    char* list[] = { text };
    XTextProperty property {};
    XStringListToTextProperty (list, 1, &property); // needs no display
    kept = property.value;
    kept = std::malloc (48);
    kept = nullptr;
    return 0;
}
