// The program's entry point on Windows: the class library's start-up code runs the application
// object. (A windowed program has no console whose Ctrl+C or close would end it; a logout comes to
// its windows as messages.)
#include "platform/ui/win_app.h"

int main(int argc, char* argv[]) {
  return AfxWinMain(argc, argv);
}
