#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mainwin/Application.h"

namespace {

constexpr const char* kHelp =
    "Usage: qlx5srct \"PRINTER QUEUE\" [/i|/m]\n"
    "       qlx5srct --help | --version\n"
    "\n"
    "Starts the Label Media Manager for a printer queue of the spooler (the printers file\n"
    "named by QLX_PRINTERS). /i or i shows inches, /m or m millimetres; without a switch\n"
    "the locale's measurement system decides. Without a queue the program says \"Bad\n"
    "Arguments.\" and ends. See qlx5srct(1).\n";

} // namespace

int main(int argc, char* argv[]) {
    // Answered before any window system is asked for, so that they work without a display.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("qlx5srct " QLX_VERSION "\n", stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // The shell has split the command line already; QApplication took its own options out.
    const std::vector<std::string> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
    qlx::Application application;
    return application.Run(arguments);
}
