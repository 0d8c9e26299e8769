// arguments.h — the program's command-line arguments as UTF-8, and the files they name, on every platform.
//
// Windows hands main its arguments in the system's ANSI code page, which loses every letter of a file's
// name beyond it, and opens a file by a narrow name in that code page too; its backend takes the wide
// command line instead, and opens a file by its wide name. Elsewhere an argument is main's own bytes, and
// the file is opened by them. arguments.cpp is the way of every platform but Windows.
#ifndef PISICA_BGI_ARGUMENTS_H
#define PISICA_BGI_ARGUMENTS_H

#include <fstream>
#include <string>
#include <vector>

namespace bgi {

// The arguments after the program's own name, argv[1] to argv[argc - 1].
std::vector<std::string> arguments(int argc, char** argv);

// Opens `file` on the file named `name`, as arguments() gives names.
void open_file(std::ifstream& file, const std::string& name);

}  // namespace bgi

#endif
