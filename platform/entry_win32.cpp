// The process's entry point on Windows: wmain (linked with -municode), so
// that the command line comes as UTF-16 and a path of any characters, such
// as 日本語, reaches the program whole. It is handed over in UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32_console.h"

int wmain(int argc, wchar_t* argv[]) {
  const std::vector<std::string> arguments = tbk::platform::win32::utf8_arguments(argc, argv);
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  return tbk::platform::program_main(argc, pointers.data());
}
