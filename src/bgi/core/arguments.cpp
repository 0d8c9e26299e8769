// Everywhere but Windows, main's own arguments are already the bytes of the names they give.
// (platform_win32.cpp has the Windows way.)
#include "arguments.h"

namespace bgi {

std::vector<std::string> arguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

void open_file(std::ifstream& file, const std::string& name) { file.open(name); }

}  // namespace bgi
