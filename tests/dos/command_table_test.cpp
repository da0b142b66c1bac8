// The command table against the interpreter that reads it: every name and alias is dispatched,
// "/?" and HELP show the row's help, and usage errors read alike in every command.

#include "dos/commands/command_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "cp850/cp850.h"
#include "dos_fixture.h"

namespace {

using CommandTableTest = DosTest;

std::string Lower(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

TEST_F(CommandTableTest, EveryNameAndAliasReachesItsRowWithItsHelp) {
    std::set<std::string> seen;
    for (const dos::CommandRow& row : dos::CommandTable()) {
        ASSERT_FALSE(row.help.empty()) << row.name;
        ASSERT_NE(row.run, nullptr) << row.name;
        for (size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
            end = row.help.find('\n', start);
            EXPECT_LE(row.help.substr(start, end - start).size(), 80u)
                << row.name << " help is wider than the screen";
        }
        std::string shown = std::string(row.help) + "\n";
        std::vector<std::string_view> names{row.name};
        for (std::string_view alias : row.aliases)
            if (!alias.empty()) names.push_back(alias);
        for (std::string_view name : names) {
            EXPECT_TRUE(seen.insert(std::string(name)).second) << name << " names two rows";
            // "/?" is answered before the command runs: format /? formats nothing.
            EXPECT_EQ(Run(Lower(name) + " /?"), shown) << name;
            EXPECT_EQ(last_status_, 0) << name;
            EXPECT_EQ(Run("help " + Lower(name)), shown) << name;
            EXPECT_EQ(Run(std::string(name) + " /?"), shown) << name;
        }
    }
}

TEST_F(CommandTableTest, HelpListsEveryRowOnceWithTheFirstLineOfItsHelp) {
    terminal_.Type("    ");  // a key at each "-- Más --"
    std::string list = Run("help");
    EXPECT_EQ(last_status_, 0);
    for (const dos::CommandRow& row : dos::CommandTable()) {
        std::string line = std::string(row.name);
        line.resize(10, ' ');
        line += row.help.substr(0, row.help.find('\n'));
        EXPECT_NE(list.find(line + "\n"), std::string::npos) << row.name << "\n" << list;
        for (std::string_view alias : row.aliases) {
            if (!alias.empty()) {
                EXPECT_EQ(list.find("\n" + std::string(alias) + " "), std::string::npos) << alias;
            }
        }
    }
    EXPECT_EQ(Run("help nada"), "No hay ayuda para esa orden\n");
    EXPECT_EQ(last_status_, 1);
}

TEST_F(CommandTableTest, UsageErrorsReadAlikeAndFail) {
    MakeFile("X.TXT");
    struct Case {
        const char* line;
        const char* output;
    } cases[] = {
        {"type", "Falta un parámetro obligatorio\n"},
        {"md", "Falta un parámetro obligatorio\n"},
        {"rd", "Falta un parámetro obligatorio\n"},
        {"deltree /y", "Falta un parámetro obligatorio\n"},
        {"move x.txt", "Falta un parámetro obligatorio\n"},
        {"ren x.txt", "Falta un parámetro obligatorio\n"},
        {"del", "Falta un parámetro obligatorio\n"},
        {"format", "Falta un parámetro obligatorio: la unidad\n"},
        {"unformat", "Falta un parámetro obligatorio: la unidad\n"},
        {"diskcopy", "Falta un parámetro obligatorio: la unidad\n"},
        {"del x.txt y.txt", "Demasiados parámetros\n"},
        {"ren a b c", "Demasiados parámetros\n"},
        {"cd a b", "Demasiados parámetros\n"},
        {"dir a b", "Demasiados parámetros\n"},
        {"edit a b", "Demasiados parámetros\n"},
        {"copy a b c", "Demasiados parámetros\n        0 archivo(s) copiado(s)\n"},
        {"dir /x", "Modificador no válido - /X\n"},
        {"copy x.txt y.txt /q", "Modificador no válido - /Q\n"},
        {"move /z x.txt y.txt", "Modificador no válido - /Z\n"},
        {"attrib /q", "Modificador no válido - /Q\n"},
        {"attrib +q x.txt", "Parámetro no válido - +q\n"},
        {"copy +", "Error de sintaxis\n"},
        {"dir >", "Error de sintaxis\n"},
        {"dir | ", "Error de sintaxis\n"},
        // Through a pipe the message goes on down it, as any output does.
        {"dir /x | more", "Modificador no válido - /X\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp850::ToUtf8(Run(c.line)), c.output) << c.line;
        // A pipe gives back its last command's status.
        bool piped = std::string_view(c.line).find("| more") != std::string_view::npos;
        EXPECT_EQ(last_status_, piped ? 0 : 1) << c.line;
    }
    EXPECT_TRUE(Exists("X.TXT"));
}

}  // namespace
