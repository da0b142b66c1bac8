#include "console/backends/backend_choice.h"

#include <string>

namespace console {

namespace {

// "a, b ni c": the names the table knows.
std::string NamesOf(std::span<const BackendRow> rows) {
    std::string names;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) names += i + 1 == rows.size() ? " ni " : ", ";
        names += rows[i].name;
    }
    return names;
}

}  // namespace

BackendStart ChooseBackend(const char* setting, std::span<const BackendRow> rows) {
    std::string wanted = setting ? setting : "";
    if (!wanted.empty()) {
        for (const BackendRow& row : rows)
            if (wanted == row.name) return row.start();
        return {nullptr, "\"" + wanted + "\" no es " + NamesOf(rows)};
    }
    std::string refusals;
    for (const BackendRow& row : rows) {
        if (!row.suits_here()) continue;
        BackendStart start = row.start();
        if (start.backend) return start;
        refusals += (refusals.empty() ? "" : "; ") + std::string(row.name) + ": " + start.refusal;
    }
    return {nullptr, "ninguna salida puede empezar aquí (" + refusals + ")"};
}

}  // namespace console
