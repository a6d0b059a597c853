// The program's entry.
#include "app/forms/program.h"

int main(int argc, char** argv) { return zk::RunProgram(argc, argv); }
