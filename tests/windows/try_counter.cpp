// A program for the check of scripts/lib/wine-run.sh: counts its runs in a file, fails silently
// (status 3, no output) on the first <silent> runs, and then prints its run number and ends with
// <status>.
//   try_counter <count-file> <silent> <status>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: try_counter <count-file> <silent> <status>\n");
    return 2;
  }
  int runs = 0;
  if (std::FILE* file = std::fopen(argv[1], "r")) {
    if (std::fscanf(file, "%d", &runs) != 1) {
      runs = 0;
    }
    std::fclose(file);
  }
  ++runs;
  std::FILE* file = std::fopen(argv[1], "w");
  if (file == nullptr) {
    return 2;
  }
  std::fprintf(file, "%d\n", runs);
  std::fclose(file);
  if (runs <= std::atoi(argv[2])) {
    return 3;
  }
  std::printf("run %d\n", runs);
  return std::atoi(argv[3]);
}
