// The process's entry point on POSIX: the arguments are bytes, handed over
// as they are.
#include "platform/platform.h"

int main(int argc, char* argv[]) { return tbk::platform::program_main(argc, argv); }
