// The suite in a web page: the three programs linked into one module and run one after another
// in it, as the in-process host chains them, on the page's canvas. When the suite ends the page
// says so and offers to start it again, which calls campo_run_suite once more.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "common/program_main.h"
#include "console/backends/backend_choice.h"
#include "console/backends/web/web_backend.h"
#include "menu/main_menu.h"
#include "presentation/presentation_sequence.h"
#include "shell/shell_module.h"

namespace {

constexpr SuiteProgram kPrograms[] = {
    {"campo", PresentationMain},
    {"etapa-1", MainMenuEntry},
    {"etapa0", StartShellModule},
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void campo_run_suite() {
    console::BackendStart display = console::ChooseBackend(std::getenv("CAMPO_DISPLAY"));
    int status = 1;
    if (display.backend)
        status = RunProgramsInProcess(kPrograms, "campo", std::move(display.backend));
    else
        std::fprintf(stderr, "CAMPO_DISPLAY: %s\n", display.refusal.c_str());
    console::web::ShowSuiteEnded(status);
}

int main() {
    campo_run_suite();
    return 0;
}
