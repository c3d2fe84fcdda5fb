// A library without the program's entry: what program_start_test puts where the program's module
// belongs.
extern "C" int NotAProgram() {
  return 0;
}
