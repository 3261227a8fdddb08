// vx11pack's entry: the command line to RunPack.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return vx11pack::RunPack(args, std::cout, std::cerr);
}
