/*
 * Bridges a C caller to the C++ form: arguments become strings, and an exception stops here as a
 * line on stderr and exit code 2.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "loadshape/form/InteractiveForm.h"
#include "platform/Export.h"

// The entry the program looks up when it loads the form's module.
extern "C" TRESK_EXPORT int CurvatoRunInteractive(int argc, const char* const* argv, const char* iniPath) {
    try {
        std::vector<std::string> arguments(argv, argv + argc);
        // A null iniPath becomes an empty string, because std::string must not be built from null.
        return curvato::RunInteractiveForm(arguments, iniPath ? iniPath : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Curvato: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Curvato: unexpected failure of the form\n");
    }
    return 2;
}
